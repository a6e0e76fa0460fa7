#include "utilities/dos_commands.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "database/directories.h"
#include "database/drawing_file.h"
#include "database/numerics.h"
#include "platform/files.h"
#include "platform/ports.h"
#include "ui/file_picker.h"
#include "ui/prompt.h"

namespace tess {

namespace {

// A file the open drawing holds cannot be deleted or copied over: the
// program keeps writing into it, so the edits would be lost.
constexpr int kFileInUse = 70;
// The widest choice line the prompt row shows.
constexpr size_t kLineWidth = 80;

// The two texts of the listing, set afresh at every start.
struct DosListing {
    std::string DosMask = "*.*";
    std::string DosDir;
};

// The typed line, or nothing when the edit was left with Esc.
bool AskText(UiContext& p, const char* prompt, int column, int limit, const std::string& initial,
             std::string& text) {
    PushPrompt(p, prompt);
    EditResult r = EditLine(p, column, limit, initial);
    PopPrompt(p);
    text = r.text;
    return !r.cancelled;
}

// A typed answer that is empty counts as no answer.
bool AskName(UiContext& p, const char* prompt, int column, std::string& text) {
    return AskText(p, prompt, column, 51, "", text) && !text.empty();
}

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The directory and last name of a full DOS path.
void SplitPath(const std::string& full, std::string& dir, std::string& name) {
    const size_t cut = full.find_last_of('\\');
    dir = cut == std::string::npos ? "" : full.substr(0, cut + 1);
    name = cut == std::string::npos ? full : full.substr(cut + 1);
}

// 0, or kFileInUse when the path (a name or a pattern) takes in a file
// of the open drawing.
int CheckNotInUse(const UiContext& p, const std::string& path) {
    std::string full;
    if (DosFullPath(p.m.fs, path, full) != 0) return 0;  // the command reports it
    std::string dir, pattern;
    SplitPath(Upper(full), dir, pattern);
    for (const std::string& used : FilesInUse(p)) {
        std::string usedDir, usedName;
        SplitPath(Upper(used), usedDir, usedName);
        if (usedDir == dir && MatchesPattern(usedName, pattern)) return kFileInUse;
    }
    return 0;
}

// What a failed command shows; the utilities carry on after it.
void ReportFailure(UiContext& p, int err) {
    if (err == 0) return;
    if (err == kNotEnoughDiskSpace) ShowMessage(p, "Not enough disk space !");
    else ShowMessage(p, "Command failure ! #" + StrInt(err));
}

void DirectoryLoop(UiContext& p, DosListing& l) {
    for (;;) {
        std::string line = " < Cont > < Mask > =" + l.DosMask + " < Directory > =" + l.DosDir;
        if (line.size() > kLineWidth) line.resize(kLineWidth);
        const std::string answer = AskChoice(p, line);
        std::string text;
        if (answer == "Mask") {
            if (!AskText(p, "New mask >", 12, 13, l.DosMask, text)) return;
            l.DosMask = text;
        } else if (answer == "Directory") {
            if (!AskText(p, "Directory >", 12, 51, l.DosDir, text)) return;
            if (text.empty() || text.back() != '\\') text += '\\';
            l.DosDir = text;
        } else if (answer == "Cont") {
            p.picker.ListPattern = l.DosDir + l.DosMask;
            PushPrompt(p, std::string("Directory ") + kListMark);
            FilePicker(p, picker::Listing);
            PopPrompt(p);
        } else {
            return;
        }
    }
}

void CopyItem(UiContext& p) {
    std::string from, to;
    if (!AskName(p, "Copy from >", 12, from)) return;
    if (!AskName(p, "Copy to >", 10, to)) return;
    int err = CheckNotInUse(p, to);
    if (err == 0) err = CopyFileChecked(p.m.fs, from, to, FreeDiskSpace(p.m.fs, to));
    ReportFailure(p, err);
}

void DeleteItem(UiContext& p) {
    std::string name;
    if (!AskName(p, "Delete file >", 14, name)) return;
    int err = CheckNotInUse(p, name);
    if (err == 0) err = DeleteFiles(p.m.fs, name);
    ReportFailure(p, err);
}

void MkDirItem(UiContext& p) {
    std::string name;
    if (!AskName(p, "Make directory >", 17, name)) return;
    ReportFailure(p, MakeDirectory(p.m.fs, name));
}

// A figure of the memory line: a number with its leading blank.
std::string Figure(int64_t bytes) { return StrInt(std::max<int64_t>(bytes, 0)); }

void MemLeftItem(UiContext& p) {
    // This host has no expanded memory, so that figure is always "None".
    const MemoryInfo m = QueryMemory();
    const std::string text = "Memory = " + Figure(m.freeMemory) + " Stack = " + Figure(m.freeStack) +
                             " Expanded = None";
    AskChoice(p, text + " < Continue >");
}

}  // namespace

void DosCommands(UiContext& p) {
    DosListing listing;
    listing.DosDir = WithBackslash(CurrentDirectory(p.m.fs));
    for (;;) {
        const std::string answer =
            AskChoice(p, " < Directory > < Copy > < Delete > < MkDir > < Diskspace > < MemLeft >");
        if (answer == "Directory") DirectoryLoop(p, listing);
        else if (answer == "Copy") CopyItem(p);
        else if (answer == "Delete") DeleteItem(p);
        else if (answer == "MkDir") MkDirItem(p);
        else if (answer == "Diskspace") AskChoice(p, DiskSpaceText(p) + " < Continue >");
        else if (answer == "MemLeft") MemLeftItem(p);
        else return;
    }
}

}  // namespace tess
