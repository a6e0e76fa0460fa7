// Output, Print and Output, Driver: the print menu, the driver editor,
// printfile creation and printing, and QuickPrint.
#pragma once

#include <functional>
#include <string_view>

#include "printing/print_format.h"

namespace tess {

struct UiContext;
struct DisplayContext;
struct InputContext;
struct HidingState;
class BinFile;

// Output, Driver: asks every field of the driver in force and saves it as
// NAME.prd in the current directory.
void PrintDriverEditor(UiContext& p);
// Print menu, Printer: loads a ".prd" file chosen in the file picker.
void SelectPrintDriver(UiContext& p);
// Output, Print: the print menu until its Exit item.
void PrintMenu(InputContext& p, PrintSettings& s, HidingState& h);

// Copies a printfile after its driver record to `write` in blocks of 128
// bytes and then the rest; answers 0 or the first error (reading or writing).
int SendPrintfileBody(BinFile& f, const std::function<int(std::string_view)>& write);
// PrintFile, Print: a printfile chosen in the picker to the port.
void PrintPrintfile(UiContext& p, const PrintSettings& s);
// PrintFile, Create: the current window into a new printfile.
void CreatePrintfile(InputContext& p, const PrintSettings& s, HidingState& h);
// QuickPrint: the current window's screen image placed on a page and sent
// to the port.
void QuickPrint(DisplayContext& p, const PrintSettings& s);

// What a tile of a printfile in the making may be: drawn by the caller
// and read back from the screen.
enum class TileVerdict { Save, Abort };
// Lays the printfile of window w out in `f` (open for writing, empty) and
// fills it tile by tile: every tile is drawn magnified in the window's
// viewport, handed to `touch` (which may change the picture or abandon the
// file), and its pixels packed in place. The window record is put back
// afterwards. Answers 0, the first file error, or -1 when `touch` aborted.
int WritePrintfileTiles(DisplayContext& p, int w, const PrintDriver& d, const PrintLayout& L, BinFile& f,
                        const std::function<TileVerdict()>& touch);

}  // namespace tess
