/*
 * Tests the drawing and layer files a program writes and reads on its mapped drives. Each test
 * builds a program with Rig, makes a drawing with NewDrawing and AddObject, and then checks the
 * bytes on the host at fixed offsets or reads the records back with Codes. Loads and closes show
 * where appends continue, when a working copy in the optimisation directory is copied home, and
 * that no ".$$$" file is left behind. Purge tests compare a drawing that had objects deleted with
 * one made without them. The last test reads a layer list.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "shell/file_commands.h"
#include "database/drawing_file.h"
#include "database/layer_file.h"
#include "database/object_writer.h"
#include "database/record_reader.h"
#include "database/directories.h"
#include "shell/program.h"
#include "support/test_support.h"

namespace tess {
namespace {

namespace fs = std::filesystem;

// A program past start-up in a screen mode, feet and inches as units, its
// drawing directory drive C: (a fresh directory).
struct Rig : test::ProgramRig {
    // Units code 0 is set before ComputeDrawingDir, so the drawing directory is derived from a
    // program whose units are already chosen.
    explicit Rig(const std::string& script = "", int mode = 12) : ProgramRig(script, mode) {
        SetUnits(0, p.cfg.Units);
        ComputeDrawingDir(p);
    }
    // Drive C: is mapped to the rig's directory, so a drawing named on C: is found here on the
    // host.
    std::string Host(const std::string& name) const { return dir + "/" + name; }
    std::string Bytes(const std::string& name) const { return test::ReadHostFile(Host(name)); }
    // A second directory mapped as a drive.
    std::string MapExtra(char drive, const std::string& sub) {
        // The directory is created before it is mapped. EXPECT_TRUE lets a failed mapping report
        // without stopping the test.
        std::string d = dir + "/" + sub;
        fs::create_directories(d);
        EXPECT_TRUE(MapDrive(p.m.fs, drive, d));
        return d;
    }
};

// memcpy reads four bytes at any offset, including unaligned ones such as 900. There is no bounds
// check, so the caller must keep at + 4 within the string.
int32_t I32At(const std::string& b, size_t at) {
    int32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}
float F32At(const std::string& b, size_t at) {
    float v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

// The order matters: the name is checked, the view is reset, the files are made, and then the
// drawing is started. An ASSERT failure here only returns from this helper, so the calling test
// carries on.
void NewDrawing(Program& p, const std::string& name) {
    ASSERT_EQ(CheckNewName(p, DrawingKind::Drawing, name), 0);
    ResetViewForNewDrawing(p);
    ASSERT_EQ(MakeNewFiles(p, DrawingKind::Drawing, name), 0);
    ASSERT_EQ(StartNewDrawing(p), 0);
}

// Appends one finished object (body kind 4, 10 or 11) and opens the next;
// answers its header position.
int64_t AddObject(Program& p, bool closed, int body, float seed) {
    // The header position is taken before anything is appended, because the object being filled is
    // the one that is currently open.
    const int64_t header = p.db.Open.HeaderPos;
    std::vector<Point3> pts;
    // For seed 1 the points are (1,2,1), (2,3,0) and (3,4,-1), so each seed gives distinct
    // coordinates.
    for (int i = 0; i < 3; ++i) pts.push_back({seed + i, seed * 2 + i, seed - i});
    // Any body code other than Arc or Curve appends a polyline.
    int err = body == reccode::Arc     ? AppendArc(p.db, {seed, seed, 0}, pts)
              : body == reccode::Curve ? AppendCurve(p.db, 7, pts)
                                       : AppendPolyline(p.db, pts);
    EXPECT_EQ(err, 0);
    // Closing and then silently opening a new object keeps the file ending in an object under
    // construction, as a new drawing does.
    EXPECT_EQ(CloseObject(p.db, p.tables.DisplayList, closed, {seed, 0, 0}, p.attrs), 0);
    EXPECT_EQ(OpenObjectSilently(p.db, {}, p.attrs), 0);
    return header;
}

// Marks an object deleted as the group Delete does: its code raised by 30.
void DeleteObject(Program& p, int64_t header) {
    // The code is read at the header, raised by 30 and written back in place. Calling this twice
    // on one object would raise it by 60.
    BinFile& f = p.db.file;
    f.Seek(header);
    const int16_t code = f.ReadI16();
    f.Seek(header);
    f.WriteI16(static_cast<int16_t>(code + 30));
    f.Flush();
    // The file is repositioned at DataEnd so that later appends land at the end and do not
    // overwrite the header.
    f.Seek(p.db.DataEnd);
}

// The records of a file in reading order, as (kind, code) pairs.
std::vector<int> Codes(Program& p) {
    std::vector<int> codes;
    // Reading starts at the drawing's first record, after the file header.
    RecordReader r = StartReading(p.db.file, p.drawing.RecordStart);
    DbRecord rec;
    while (NextRecord(r, rec)) codes.push_back(rec.code);
    EXPECT_EQ(r.error, 0);
    return codes;
}

// ---------------------------------------------------------------------------

TEST(DrawingFile, NewDrawingIsHeaderAnObjectUnderConstructionAndTheEndWord) {
    Rig r;
    NewDrawing(r.p, "PART");
    const std::string b = r.Bytes("PART.gvf");
    // The file holds only the header, one element header and the end word. In the create test this
    // is 930 bytes, with the end word at 928.
    ASSERT_EQ(b.size(), size_t{kDrawingHeaderBytes + kElementHeaderBytes + 2});
    EXPECT_EQ(test::I16At(b, 898), reccode::HeaderBuilding);
    // A lone object under construction points back at its own position.
    EXPECT_EQ(I32At(b, 900), kFirstRecordPos);  // linked to itself
    EXPECT_EQ(test::I16At(b, 904), 1);                // layer 1
    EXPECT_EQ(test::I16At(b, 928), 0);
    // A layer record is a 15-character padded name followed by the 'X' marker that the layer test
    // reads as visible.
    EXPECT_EQ(r.Bytes("PART.lyr"), std::string("No name        X"));
    EXPECT_TRUE(r.p.drawing.DrawingOpen);
    EXPECT_EQ(r.p.drawing.DrawingPath, "C:\\PART.gvf");
    EXPECT_EQ(r.p.db.Open.HeaderPos, kFirstRecordPos);
    EXPECT_EQ(r.p.drawing.CurLayerName, "No name        ");
}

// A new drawing takes its name only when it is whole: a program stopped
// while it is made (here, before its first object) leaves no file of the
// name that would neither load nor let the name be made again; a name
// taken meanwhile is not replaced.
TEST(DrawingFile, NewDrawingTakesItsNameOnlyWhenWhole) {
    // The same steps run once with the name free and once with a file of that name written between
    // making the files and starting the drawing.
    for (const bool taken : {false, true}) {
        SCOPED_TRACE(taken ? "name taken meanwhile" : "name free");
        Rig r;
        ASSERT_EQ(CheckNewName(r.p, DrawingKind::Drawing, "PART"), 0);
        ResetViewForNewDrawing(r.p);
        ASSERT_EQ(MakeNewFiles(r.p, DrawingKind::Drawing, "PART"), 0);
        // Until StartNewDrawing, the drawing exists only under the ".$$$" name recorded in
        // Unpublished.
        EXPECT_FALSE(fs::exists(r.dir + "/PART.gvf"));
        EXPECT_EQ(r.p.drawing.Unpublished, "C:\\PART.$$$");
        if (taken) test::WriteHostFile(r.dir + "/PART.gvf", "another");
        const int err = StartNewDrawing(r.p);
        if (taken) {
            EXPECT_EQ(err, fileerr::FileExists);
            // The start was refused, so the drawing is closed and forgotten by hand, and the other
            // file must survive both steps.
            CloseDrawingFile(r.p);
            ForgetDrawing(r.p);
            EXPECT_EQ(r.Bytes("PART.gvf"), "another");
        } else {
            EXPECT_EQ(err, 0);
            EXPECT_EQ(r.Bytes("PART.gvf").size(), size_t{kDrawingHeaderBytes + kElementHeaderBytes + 2});
            // The open file is the named one.
            EXPECT_EQ(AppendPolyline(r.p.db, std::vector<Point3>{{1, 2, 3}, {4, 5, 6}}), 0);
            r.p.db.file.Flush();
            // A two-point polyline adds 8 bytes plus 24 bytes, which is two points of three 4-byte
            // floats each.
            EXPECT_EQ(r.Bytes("PART.gvf").size(), size_t{kDrawingHeaderBytes + kElementHeaderBytes + 8 + 24 + 2});
        }
        // The temporary file is gone and Unpublished is cleared in both cases.
        EXPECT_FALSE(fs::exists(r.dir + "/PART.$$$"));
        EXPECT_TRUE(r.p.drawing.Unpublished.empty());
    }
}

TEST(DrawingFile, HeaderCarriesEverySettingThroughTheFile) {
    Rig r;
    Program& p = r.p;
    NewDrawing(p, "HDR");
    // The reserved unit bytes must survive the round trip unchanged.
    p.cfg.Units.Reserved = {0xDE, 0xAD, 0xBE, 0xEF};
    SetUnits(18, p.cfg.Units);
    p.UnitsMode = 18;
    p.windows.Limits = {-50, 50, -50, 50};
    p.drawing.CursorSpacing = {0.5f, 0.25f, 2};
    p.text = {3, 4, 0.5f, 0.75f};
    p.attrs.CurLayer = 1;
    p.windows.Window[0].AngleX = 30;
    p.windows.Window[2].IsOpen = 1;
    // The expected header is taken from the settings before they are written.
    const DrawingHeader before = HeaderFromSettings(p);
    WriteDrawingHeader(p);

    const std::string b = r.Bytes("HDR.gvf");
    EXPECT_EQ(test::I16At(b, 824), 12);
    EXPECT_EQ(b.substr(826, 6), "'     ");
    EXPECT_EQ(I32At(b, 832), 100);
    EXPECT_EQ(b.substr(840, 4), "\xDE\xAD\xBE\xEF");
    EXPECT_EQ(test::I16At(b, 844), 18);
    EXPECT_EQ(F32At(b, 846), -50);  // XMin
    EXPECT_EQ(F32At(b, 854), 50);   // XMax
    EXPECT_EQ(F32At(b, 866), 0.25f);
    EXPECT_EQ(F32At(b, 886), 0.75f);
    EXPECT_EQ(test::I16At(b, 890), 1);
    EXPECT_EQ(I32At(b, 892), 0);
    EXPECT_EQ(test::I16At(b, 896), 0);

    // Another program reads the same settings back.
    Program q(*r.rig.machine);
    test::StartProgram(q, 12);
    ASSERT_EQ(q.db.file.Open(q.m.fs, "HDR.gvf", OpenMode::ReadWrite), 0);
    ASSERT_EQ(ReadDrawingHeader(q), 0);
    const DrawingHeader after = HeaderFromSettings(q);
    // Both headers are serialised with the same writer and the bytes compared, which checks every
    // field without needing an equality operator.
    BinFile f1, f2;
    ASSERT_EQ(f1.Open(p.m.fs, "A.BIN", OpenMode::Write), 0);
    ASSERT_EQ(f2.Open(p.m.fs, "B.BIN", OpenMode::Write), 0);
    WriteHeaderRecord(f1, before);
    WriteHeaderRecord(f2, after);
    f1.Close();
    f2.Close();
    EXPECT_EQ(r.Bytes("A.BIN"), r.Bytes("B.BIN"));
    EXPECT_EQ(q.cfg.Units.Reserved, p.cfg.Units.Reserved);
    EXPECT_EQ(q.UnitsMode, 18);
}

TEST(DrawingFile, DrawingSavedInMode8OpensWithFramesOfMode12) {
    // The drawing is saved from screen mode 8.
    Rig r("", 8);
    Program& p = r.p;
    NewDrawing(p, "M8");
    WindowRecord& w2 = p.windows.Window[1];
    w2.IsOpen = 1;
    w2.TextTop = 13, w2.TextBottom = 24;
    w2.FrameX1 = 320, w2.FrameX2 = 639;
    CloseDrawing(p);
    EXPECT_FALSE(p.drawing.DrawingOpen);

    // The geometry is switched to mode 12 before loading, so the window frames in the file must be
    // refitted to it.
    SetScreenGeometry(p.cfg.Units, 12);
    ASSERT_EQ(LoadDrawing(p, "M8.GVF", DrawingKind::Drawing), 0);
    const WindowRecord& w1 = p.windows.Window[0];
    EXPECT_EQ(w1.TextBottom, 59);
    EXPECT_EQ(w1.FrameY2, 471);
    EXPECT_EQ(w1.PortY2, 470);
    EXPECT_EQ(w1.Aspect, 1.0f);
    EXPECT_EQ(p.windows.Window[1].TextTop, 31);
    EXPECT_EQ(p.windows.Window[1].PortX2, 638);
    EXPECT_EQ(p.windows.CurrentWindow, 1);
    // Positioned to append after the adopted object under construction.
    EXPECT_EQ(p.db.Open.HeaderPos, kFirstRecordPos);
    EXPECT_EQ(p.db.DataEnd, kFirstRecordPos + kElementHeaderBytes);
}

TEST(DrawingFile, LoadAppendsBehindTheLastObjectAndFailuresLeaveNoDrawing) {
    Rig r("key Enter\nkey Enter\n");
    Program& p = r.p;
    NewDrawing(p, "FULL");
    AddObject(p, true, reccode::Polyline, 1);
    // After one object is added, the open object and the data end are recorded so that the reload
    // can be compared with them.
    const int64_t open = p.db.Open.HeaderPos;
    const int64_t end = p.db.DataEnd;
    CloseDrawing(p);
    ASSERT_EQ(LoadDrawing(p, "FULL.gvf", DrawingKind::Drawing), 0);
    EXPECT_EQ(p.db.Open.HeaderPos, open);
    EXPECT_EQ(p.db.DataEnd, end);
    CloseDrawing(p);

    // A missing file and a file too short for a header.
    test::WriteHostFile(r.Host("SHORT.GVF"), std::string(100, '\0'));
    for (const char* name : {"NONE.GVF", "SHORT.GVF"}) {
        EXPECT_NE(LoadDrawing(p, name, DrawingKind::Drawing), 0) << name;
        EXPECT_FALSE(p.drawing.DrawingOpen);
        // On either failure the path falls back to "C:\No File".
        EXPECT_EQ(p.drawing.DrawingPath, "C:\\No File");
    }
}

TEST(DrawingFile, CreateAsksNameUnitsAndSpacingThenMakesTheDrawing) {
    const std::string dir = test::FreshDir();
    // The script types the name, captures the units menu, leaves it with Esc, captures the X
    // spacing prompt, types 2 and accepts the rest.
    Rig r("type PART\nkey Enter\ntext " + dir + "/units.txt\nkey Esc\ntext " + dir +
          "/x.txt\ntype 2\nkey Enter\nkey Enter\nkey Enter\n");
    RunCreateItem(r.p, 1);
    EXPECT_NE(test::ReadHostFile(dir + "/units.txt").find("Select measurement"), std::string::npos);
    EXPECT_EQ(test::ReadHostFile(dir + "/x.txt").rfind("X axis spacing = 1", 0), 0u);
    ASSERT_TRUE(r.p.drawing.DrawingOpen);
    const std::string b = r.Bytes("PART.gvf");
    ASSERT_EQ(b.size(), 930u);
    // The typed 2 is at offset 862 and the default spacing of 1 is at 866.
    EXPECT_EQ(F32At(b, 862), 2);
    EXPECT_EQ(F32At(b, 866), 1);
    EXPECT_EQ(test::I16At(b, 898), reccode::HeaderBuilding);
}

TEST(DrawingFile, RefusedNamesAreAskedAgainAndTouchNothing) {
    struct Case {
        const char* name;
        const char* message;
    };
    const Case cases[] = {
        {"PART", "Duplicate drawing name !"},
        {"A|B", "Bad filename !"},
    };
    for (const Case& c : cases) {
        const std::string shot = test::FreshDir() + "/msg.txt";
        Rig r(std::string("type ") + c.name + "\nkey Enter\ntext " + shot + "\nkey Enter\nkey Esc\n");
        // The existing PART.gvf makes "PART" a duplicate, and "A|B" is refused as a filename. In
        // both cases the existing file must stay untouched and no layer file may appear.
        test::WriteHostFile(r.Host("PART.gvf"), "keep me");
        RunCreateItem(r.p, 1);
        EXPECT_EQ(test::ReadHostFile(shot).rfind(std::string(c.message) + " < Continue >", 0), 0u)
            << c.name;
        EXPECT_EQ(r.Bytes("PART.gvf"), "keep me");
        EXPECT_FALSE(fs::exists(r.Host("PART.lyr")));
        EXPECT_FALSE(r.p.drawing.DrawingOpen);
    }
}

TEST(DrawingFile, WorkingCopyGoesHomeOnlyWhenSaved) {
    struct Case {
        const char* answers;
        bool saved;
    };
    // Enter saves. N refuses. Esc gets no answer, so the question comes again and N follows.
    const Case cases[] = {{"key Enter\n", true}, {"key N\nkey Enter\n", false},
                          {"key Esc\nkey N\nkey Enter\n", false}};
    for (const Case& c : cases) {
        Rig r(c.answers);
        Program& p = r.p;
        const std::string opt = r.MapExtra('D', "opt");
        NewDrawing(p, "PART");
        AddObject(p, false, reccode::Polyline, 1);
        CloseDrawing(p);
        const std::string home = r.Bytes("PART.gvf");

        p.cfg.DrawingOptSwitch() = "On ";
        p.cfg.DrawingOptPath() = "D:\\";
        // The path setting is padded with spaces to 50 characters.
        p.cfg.DrawingOptPath().resize(50, ' ');
        ASSERT_EQ(LoadDrawing(p, "PART.gvf", DrawingKind::Drawing), 0);
        EXPECT_TRUE(UsingWorkingCopy(p));
        EXPECT_EQ(p.drawing.DrawingPath, "D:\\PART.gvf");
        EXPECT_EQ(p.drawing.DrawingHome, "C:\\PART.gvf");
        AddObject(p, true, reccode::Arc, 2);
        // The working copy is read before closing, because closing removes it.
        const std::string edited = test::ReadHostFile(opt + "/PART.gvf");
        CloseDrawing(p);
        EXPECT_EQ(r.Bytes("PART.gvf"), c.saved ? edited : home) << c.answers;
        // The working copy is removed whether or not it was saved.
        EXPECT_FALSE(fs::exists(opt + "/PART.gvf"));
        EXPECT_FALSE(p.drawing.DrawingOpen);
    }
}

// An optimisation directory that is the drawing directory itself holds no
// copy: discarding one would delete the drawing.
TEST(DrawingFile, OptimisationDirectoryEqualToTheHomeMakesNoWorkingCopy) {
    Rig r;
    Program& p = r.p;
    NewDrawing(p, "PART");
    CloseDrawing(p);
    // Drive D: maps to the same host directory as C:, so the "copy" would be the drawing itself.
    ASSERT_TRUE(MapDrive(p.m.fs, 'D', r.dir));
    p.cfg.DrawingOptSwitch() = "On ";
    p.cfg.DrawingOptPath() = "D:\\";
    ASSERT_EQ(LoadDrawing(p, "PART.gvf", DrawingKind::Drawing), 0);
    EXPECT_FALSE(UsingWorkingCopy(p));
    CloseDrawing(p);
    EXPECT_TRUE(fs::exists(r.Host("PART.gvf")));
}

TEST(DrawingFile, CopyNeedsRoomAndNeverHalfWritesTheTarget) {
    Rig r;
    const DosFileSystem& dfs = r.p.m.fs;
    test::WriteHostFile(r.Host("SRC.GVF"), std::string(5000, 'x'));
    test::WriteHostFile(r.Host("DST.GVF"), "old");
    // With a 5000-byte source, free space of reserve + 4999 is refused and reserve + 5000 is
    // accepted. The refusal must leave "old" in place.
    EXPECT_EQ(CopyFileChecked(dfs, "SRC.GVF", "DST.GVF", kCopyReserveBytes + 4999), kNotEnoughDiskSpace);
    EXPECT_EQ(r.Bytes("DST.GVF"), "old");
    EXPECT_EQ(CopyFileChecked(dfs, "SRC.GVF", "DST.GVF", kCopyReserveBytes + 5000), 0);
    EXPECT_EQ(r.Bytes("DST.GVF"), std::string(5000, 'x'));
    EXPECT_EQ(CopyFileChecked(dfs, "NONE.GVF", "DST.GVF", -1), fileerr::FileNotFound);
    // No temporary file is left by either the refused copy or the completed one.
    for (const auto& e : fs::directory_iterator(r.dir))
        EXPECT_NE(e.path().extension(), ".$$$") << e.path();
}

// A drive whose directory has gone: the copy fails, the optimisation is
// switched off and the home file is edited; creating there is refused.
TEST(DrawingFile, VanishedDirectoriesGiveMessagesNotCrashes) {
    const std::string shots = test::FreshDir();
    Rig r("text " + shots + "/copy.txt\nkey Enter\ntype NEW\nkey Enter\ntext " + shots +
          "/create.txt\nkey Enter\nkey Esc\n");
    Program& p = r.p;
    NewDrawing(p, "PART");
    CloseDrawing(p);
    const std::string gone = r.MapExtra('E', "gone");
    // The directory is removed after it is mapped, so drive E: points at nothing.
    fs::remove_all(gone);

    p.cfg.DrawingOptSwitch() = "On ";
    p.cfg.DrawingOptPath() = "E:\\";
    ASSERT_EQ(LoadDrawing(p, "PART.gvf", DrawingKind::Drawing), 0);
    EXPECT_EQ(test::ReadHostFile(shots + "/copy.txt").rfind("File error ! #", 0), 0u);
    // The failed copy turns the optimisation switch off, so later loads do not try again.
    EXPECT_EQ(p.cfg.DrawingOptSwitch(), "Off");
    EXPECT_FALSE(UsingWorkingCopy(p));
    EXPECT_EQ(p.drawing.DrawingPath, "C:\\PART.gvf");
    EXPECT_TRUE(p.drawing.DrawingOpen);
    CloseDrawing(p);

    // Creating into the vanished directory must end in a message, not an open drawing.
    p.cfg.DrawingDirSwitch() = "On ";
    p.cfg.DrawingDirPath() = "E:\\";
    RunCreateItem(p, 1);
    EXPECT_EQ(test::ReadHostFile(shots + "/create.txt").rfind("File error ! #", 0), 0u);
    EXPECT_FALSE(p.drawing.DrawingOpen);
}

TEST(DrawingFile, ReadOnlyDrawingDirectoryEndsCreateWithTheFatalMessage) {
    const std::string shot = test::FreshDir() + "/fatal.txt";
    Rig r("type PART\nkey Enter\nkey Esc\nkey Enter\nkey Enter\nkey Enter\ntext " + shot +
          "\nkey Enter\n");
    const std::string ro = r.MapExtra('R', "ro");
    fs::permissions(ro, fs::perms::owner_read | fs::perms::owner_exec);
    // A write probe detects users who bypass permissions, such as root. Those users skip the test
    // after the permissions are restored.
    test::WriteHostFile(ro + "/probe", "x");
    const bool writable = fs::exists(ro + "/probe");
    if (writable) {
        fs::permissions(ro, fs::perms::owner_all);
        GTEST_SKIP() << "permissions are not enforced for this user";
    }
    r.p.cfg.DrawingDirSwitch() = "On ";
    r.p.cfg.DrawingDirPath() = "R:\\";
    // The fatal message ends the program with an EndProgram exception. Permissions are restored
    // before the message is checked so that the directory can be cleaned up.
    EXPECT_THROW(RunCreateItem(r.p, 1), EndProgram);
    fs::permissions(ro, fs::perms::owner_all);
    EXPECT_EQ(test::ReadHostFile(shot).rfind("Fatal file error ! #", 0), 0u);
}

// ---------------------------------------------------------------------------
// Purge

TEST(DrawingFile, PurgeDropsDeletedObjectsAndRelinksTheRest) {
    Rig r;
    Program& p = r.p;
    // The expected result: the same drawing made without the deleted objects.
    NewDrawing(p, "WANT");
    // The expected drawing has the same seeds and kinds as the objects kept below, so the two
    // files' bodies must match byte for byte.
    AddObject(p, true, reccode::Polyline, 1);
    AddObject(p, false, reccode::Curve, 3);
    AddObject(p, true, reccode::Arc, 5);
    CloseDrawing(p);
    const std::string want = r.Bytes("WANT.gvf");

    NewDrawing(p, "PART");
    AddObject(p, true, reccode::Polyline, 1);
    // One closed object and one open object are deleted, to cover both kinds.
    const int64_t closed = AddObject(p, true, reccode::Polyline, 2);
    AddObject(p, false, reccode::Curve, 3);
    const int64_t open = AddObject(p, false, reccode::Arc, 4);
    AddObject(p, true, reccode::Arc, 5);
    DeleteObject(p, closed);
    DeleteObject(p, open);
    p.db.file.Flush();
    const std::string header = r.Bytes("PART.gvf").substr(0, kDrawingHeaderBytes);

    PurgeResult res;
    ASSERT_EQ(PurgeOpenDrawing(p.m.fs, p.db, "PART.gvf", {}, p.attrs, res), 0);
    EXPECT_EQ(res.objectsRemoved, 2);
    EXPECT_EQ(res.objectsKept, 3);
    p.db.file.Flush();
    const std::string purged = r.Bytes("PART.gvf");
    // The purge rewrites only the records. The file header is kept exactly.
    EXPECT_EQ(purged.substr(0, kDrawingHeaderBytes), header);
    EXPECT_EQ(purged.substr(kDrawingHeaderBytes), want.substr(kDrawingHeaderBytes));

    // The drawing goes on where the purged data end.
    EXPECT_EQ(p.db.DataEnd, static_cast<int64_t>(want.size()) - 1);
    AddObject(p, true, reccode::Polyline, 6);
    const std::vector<int> codes = Codes(p);
    // Objects 1, 5 and the new object 6 are closed, giving three EndClosed records. Object 3 is
    // open.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), reccode::EndClosed), 3);
    // The file again ends with an object under construction.
    EXPECT_EQ(codes.back(), reccode::HeaderBuilding);
    for (const auto& e : fs::directory_iterator(r.dir))
        EXPECT_NE(e.path().extension(), ".$$$") << e.path();
}

TEST(DrawingFile, PurgeOfACleanDrawingChangesNothingAndDamageKeepsTheOriginal) {
    Rig r;
    Program& p = r.p;
    NewDrawing(p, "PART");
    AddObject(p, true, reccode::Polyline, 1);
    AddObject(p, false, reccode::Arc, 2);
    // The data end is taken before the body is appended, so it marks where the open object's first
    // body record starts.
    const int64_t body = p.db.DataEnd;
    AppendPolyline(p.db, std::vector<Point3>{{1, 2, 3}, {4, 5, 6}});  // body of the open object
    p.db.file.Flush();
    const std::string clean = r.Bytes("PART.gvf");
    PurgeResult res;
    ASSERT_EQ(PurgeOpenDrawing(p.m.fs, p.db, "PART.gvf", {}, p.attrs, res), 0);
    p.db.file.Flush();
    // With nothing deleted, the purge leaves every byte as it was.
    EXPECT_EQ(r.Bytes("PART.gvf"), clean);
    EXPECT_EQ(p.db.DataEnd, static_cast<int64_t>(clean.size()) - 1);

    // An unknown record code: the purge stops and the drawing stays as it was, open.
    BinFile& f = p.db.file;
    f.Seek(body);
    // The code of the open object's body record is overwritten with 99.
    f.WriteI16(99);
    f.Flush();
    const std::string damaged = r.Bytes("PART.gvf");
    EXPECT_EQ(PurgeOpenDrawing(p.m.fs, p.db, "PART.gvf", {}, p.attrs, res), dberr::Damaged);
    // The damaged file is left exactly as it was and stays open.
    EXPECT_EQ(r.Bytes("PART.gvf"), damaged);
    EXPECT_TRUE(p.db.file.IsOpen());
    for (const auto& e : fs::directory_iterator(r.dir))
        EXPECT_NE(e.path().extension(), ".$$$") << e.path();
}

// ---------------------------------------------------------------------------
// Layers

TEST(LayerFile, CurrentLayerAlwaysShowsAndHiddenLayersAreMarked) {
    Rig r;
    // The file holds three 16-byte records. 'X' marks a layer visible and '-' marks it hidden.
    // Roof is hidden.
    test::WriteHostFile(r.Host("L.LYR"), "Walls          XRoof           -Doors          -");
    BinFile f;
    ASSERT_EQ(f.Open(r.p.m.fs, "L.LYR", OpenMode::ReadWrite), 0);
    // Layers are counted from 1, so 2 makes Roof current.
    int16_t cur = 2;
    LayerStates states;
    DirEntries entries;
    LayerList list;
    ASSERT_EQ(ReadLayerList(f, cur, states, entries, list), 0);
    EXPECT_EQ(list.Count, 3);
    EXPECT_EQ(list.CurLayerName, "Roof           ");
    EXPECT_EQ(states.State[1], kLayerVisible);
    EXPECT_EQ(states.State[2], kLayerVisible);  // current, though hidden in the file
    EXPECT_EQ(states.State[3], kLayerHidden);
    EXPECT_EQ(entries.Name[3], std::string("Doors         -") + kEndMarker);
    f.Close();
    // Offset 31 is the marker of the second record, 16 + 15, so the current layer is shown without
    // being rewritten as visible.
    EXPECT_EQ(r.Bytes("L.LYR").substr(31, 1), "-");  // the file keeps its state
}

}  // namespace
}  // namespace tess
