// Helpers shared by the tests.
#pragma once

#include <string>

namespace tess::test {

// A fresh empty directory for one test, under the build's test-output
// folder, named after the running test. Kept after the test so its files
// can be looked at.
std::string FreshDir();
// A new empty directory under the system's temporary directory, removed
// with everything in it when the object goes.
struct TempDir {
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string path;
};
// Reads a whole host file ("" when missing).
std::string ReadHostFile(const std::string& path);
void WriteHostFile(const std::string& path, const std::string& bytes);
// Runs a shell command line with its output discarded; answers its exit
// code (-1 when it did not end normally).
int RunCommand(const std::string& command);
// Runs the program's executable with `args` (quoted for the shell).
int RunExecutable(const std::string& args);

}  // namespace tess::test

#include "support/program_start.h"

namespace tess::test {

// Runs the whole program on a script in a directory; answers its exit code.
// The rig keeps the screen as the program left it.
int RunProgramScript(HeadlessRig& rig);
// The same through another host that forwards to the rig's (one that
// looks like a window, say).
int RunProgramScript(HeadlessRig& rig, Host& host);

}  // namespace tess::test

#include <vector>

#include "database/record_reader.h"
#include "shell/program.h"

namespace tess::test {

// The records of a drawing as lines of text, from the first record to the
// 0 word (an error ends the list with its number). An object under
// construction shows only its code (its other header fields are rewritten
// when it is closed); `withPlaces` puts each record's position and a
// header's line colour in its line too.
std::vector<std::string> RecordListing(BinFile& f, bool withPlaces);

// Expected file bytes, little-endian, built field by field.
struct Le {
    std::string s;
    Le& i16(int v);
    Le& i32(int64_t v);
    Le& f32(float v);
    Le& pt(const Point3& p) { return f32(p.x).f32(p.y).f32(p.z); }
    Le& zeros(size_t n) {
        s.append(n, '\0');
        return *this;
    }
    // An ElementHeader with a zero reference point and attributes.
    Le& header(int code, int64_t link, int layer) { return i16(code).i32(link).i16(layer).zeros(22); }
};

// Settings of an earlier run in VGA ("vexal.def" in a directory), so that a
// run of the program there asks no first-run question.
void WriteVgaSettings(const std::string& dir);
// The i16 at a 0-based offset of a byte string.
int16_t I16At(const std::string& bytes, size_t at);

// A program past start-up (StartProgram) in a screen mode, 12 unless
// given, fed by a script, with drive C: at a fresh test directory.
struct ProgramRig {
    explicit ProgramRig(const std::string& script = "", int mode = 12);
    WindowRecord& Win(int n = 1) { return p.windows.Window[n - 1]; }
    std::string Row(int r) { return ReadRow(p.m.screen, r); }
    // A new drawing NAME.gvf in the drawing directory (drive C:), made as
    // File, Create makes it, with its first object under construction.
    void NewDrawing(const std::string& name);
    // Appends one object of polylines to the drawing (closed: a surface with
    // its centre) and opens the next.
    void AddObject(const std::vector<std::vector<Point3>>& lines, bool closed, Point3 centre = {});
    // The drawing PART in inch units holding one open line from (2, 1) to
    // (12, 6) in the current colour; window 1 shows x 0..20 and y 0..10.
    void OneLineDrawing();
    // A scratch drawing C:\T.GVF: an 898-byte header of zeros and the 0 word;
    // with `openObject` also the first object under construction.
    void OpenScratchDrawing(bool openObject);
    // Plain-number units and a scratch drawing holding only its end; window
    // 1's rectangle set to a marker that any regeneration replaces, so that
    // Regenerated() tells whether one ran.
    void PrepareRegenProbe();
    bool Regenerated() { return !(Win().PlaneX2 == 1 && Win().PlaneY2 == 1); }
    // The records of the open drawing in file order; the reading must end
    // cleanly on the 0 word at the data end.
    std::vector<DbRecord> Records();
    std::string dir;
    HeadlessRig rig;
    Program p;
};

}  // namespace tess::test
