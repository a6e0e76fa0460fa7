#include "editor/side_menu_tables.h"

#include "construction/lines.h"
#include "construction/modify.h"
#include "dimensions/dimensions.h"
#include "display/regen.h"
#include "display/status_line.h"
#include "editor/editor_context.h"
#include "input/ucs.h"
#include "input/zoom_menu.h"
#include "text/text_commands.h"
#include "view/redraw_commands.h"
#include "view/view_commands.h"
#include "view/window_commands.h"

namespace tess {
namespace {

// A command of any layer below the editor, run on the editor's context.
template <auto Command>
void Run(EditorContext& p) {
    Command(p);
}

// One line per item: wire a command by naming it in Run<> instead of nullptr.

constexpr SideItem kLineItems[] = {
    {"Line", Run<LineCommand>},
    {"Triangle", Run<TriangleCommand>},
    {"Rectangle", Run<RectangleCommand>},
    {"Prllogram", Run<PrllogramCommand>},
};

constexpr SideItem kCurvItems[] = {
    {"PtRadCirc", nullptr},
    {"2PtCirc", nullptr},
    {"3PtCirc", nullptr},
    {"3PtArc", nullptr},
    {"2PtEllipse", nullptr},
    {"PtSpline", nullptr},
    {"AnchrSplin", nullptr},
};

constexpr SideItem kTextItems[] = {
    {"Box", [](EditorContext& p) { BoxTextCommand(p, p.textFont); }},
    {"StackedBox", [](EditorContext& p) { StackedBoxCommand(p, p.textFont); }},
    {"LeftJustfy", [](EditorContext& p) { LeftJustfyCommand(p, p.textFont); }},
    {"RightJstfy", [](EditorContext& p) { RightJstfyCommand(p, p.textFont); }},
    {"Centered", [](EditorContext& p) { CenteredCommand(p, p.textFont); }},
    {"Between", [](EditorContext& p) { BetweenCommand(p, p.textFont); }},
    {"FontSelect", [](EditorContext& p) { FontSelectCommand(p, p.textFont); }},
    {"TextScale", Run<TextScaleCommand>},
};

constexpr SideItem kDimsItems[] = {
    {"Aligned", [](EditorContext& p) { AlignedCommand(p, p.textFont, p.dims); }},
    {"Horizontal", [](EditorContext& p) { HorizontalCommand(p, p.textFont, p.dims); }},
    {"Vertical", [](EditorContext& p) { VerticalCommand(p, p.textFont, p.dims); }},
    {"Pointer", [](EditorContext& p) { PointerCommand(p, p.textFont, p.dims); }},
    {"ArrowType", Run<ArrowTypeItem>},
    {"ArrowScale", Run<ArrowScaleItem>},
    {"Overlap", Run<OverlapItem>},
    {"Suppress", [](EditorContext& p) { SuppressItem(p, p.dims); }},
    {"Pre/Suffix", [](EditorContext& p) { PreSuffixItem(p, p.dims); }},
    {"Placement", [](EditorContext& p) { PlacementItem(p, p.dims); }},
    {"Orientate", [](EditorContext& p) { OrientateItem(p, p.dims); }},
    {"DualDim", [](EditorContext& p) { DualDimItem(p, p.dims); }},
};

constexpr SideItem kGrupItems[] = {
    {"Move", nullptr},
    {"Scale", nullptr},
    {"Rotate", nullptr},
    {"Copy", nullptr},
    {"ChangeColr", nullptr},
    {"ChangeLayr", nullptr},
    {"OpenSurf", nullptr},
    {"CloseSurf", nullptr},
    {"Delete", nullptr},
};

constexpr SideItem kSurfItems[] = {
    {"Thickness", nullptr},
    {"Extrude", nullptr},
    {"Join", nullptr},
    {"CutatPlane", nullptr},
    {"Revolve", nullptr},
    {"RadArray", nullptr},
    {"Surf Part", [](EditorContext& p) { SurfPartCommand(p, p.textFont); }},
};

constexpr SideItem kColrItems[] = {
    {"Line Color", nullptr},
    {"Line Style", nullptr},
    {"PattFgdCol", nullptr},
    {"PattBgdCol", nullptr},
    {"SysPattern", nullptr},
    {"UsrPattern", nullptr},
    {"UsrPatMake", nullptr},
};

constexpr SideItem kLayrItems[] = {
    {"Select", nullptr},
    {"Create", nullptr},
    {"Lock", nullptr},
    {"Change", nullptr},
};

constexpr SideItem kMdfyItems[] = {
    {"Move Point", nullptr},
    {"MoveCentPt", nullptr},
    {"Stretch", nullptr},
    {"Surf Last", Run<SurfLastCommand>},
    {"DeleteLast", Run<DeleteLastCommand>},
};

constexpr SideItem kVarsItems[] = {
    {"AbsRelDbas", Run<AbsRelDbasItem>},
    {"Aperture", Run<ApertureItem>},
    {"CursorType", Run<CursorTypeItem>},
    {"Blipmode", Run<BlipmodeItem>},
    {"DragLevel", Run<DragLevelItem>},
    {"Limits", Run<LimitsItem>},
    {"WindwRdOut", Run<WindwRdOutItem>},
    {"AutoSize", Run<AutoSizeItem>},
};

constexpr SideItem kZoomItems[] = {
    {"ZoomFactor", Run<ZoomFactorItem>},
    {"ZoomLevel", Run<ZoomLevelItem>},
    {"ZoomScale", Run<ZoomScaleItem>},
    {"WndwZoomIn", Run<WndwZoomInItem>},
    {"WndwZmOut", Run<WndwZmOutItem>},
    {"ZmPrevious", Run<ZmPreviousItem>},
    {"ZoomLimits", Run<ZoomLimitsItem>},
    {"PullPan", Run<PullPanItem>},
    {"Recenter", Run<RecenterItem>},
};

constexpr SideItem kRdrwItems[] = {
    {"ReDraw", Run<ReDrawItem>},
    {"ReGenerate", Run<ReGenerateItem>},
    {"ReGenAll", Run<ReGenAllItem>},
    {"QuickHide", nullptr},
    {"HiddenLine", nullptr},
    {"FillSurf", nullptr},
    {"PullSurf", nullptr},
    {"LineSurf", nullptr},
    {"NoClearRdw", Run<NoClearRdwItem>},
    {"OutlinSurf", nullptr},
    {"ReGen-New", Run<ReGenNewItem>},
    {"DrawLayer", nullptr},
};

constexpr SideItem kViewItems[] = {
    {"RotateXYZ", Run<RotateXYZItem>},
    {"Aim", nullptr},
    {"Top Plan", Run<TopPlanItem>},
    {"BottomPlan", Run<BottomPlanItem>},
    {"Front Plan", Run<FrontPlanItem>},
    {"Back Plan", Run<BackPlanItem>},
    {"Right Plan", Run<RightPlanItem>},
    {"Left Plan", Run<LeftPlanItem>},
    {"ViewtoUCS", Run<ViewtoUCSItem>},
    {"Look", Run<LookItem>},
};

constexpr SideItem kWndwItems[] = {
    {"Select", Run<SelectWindowItem>, true},
    {"Create", Run<CreateWindowItem>, true},
    {"Close", Run<CloseWindowItem>},
    {"Resize", Run<ResizeWindowItem>},
    {"Projection", Run<ProjectionItem>},
    {"Aspect", Run<AspectItem>},
};

constexpr SideItem kUcsItems[] = {
    {"3Point", Run<ThreePointItem>},
    {"UCStoView", Run<UcsToViewItem>},
    {"Origin", Run<OriginItem>},
    {"CursrSpace", Run<CursrSpaceItem>},
    {"Units", Run<UnitsItem>},
    {"VisiGrid", Run<VisiGridItem>},
};

// Row by row, left heading then right heading. Exit has no sub-menu: running
// it leaves the drawing editor.
const SideHeading kHeadings[kSideHeadingCount] = {
    {"Line", 46, kLineItems, nullptr}, {"Curv", 48, kCurvItems, nullptr},
    {"Text", 52, kTextItems, nullptr}, {"Dims", 54, kDimsItems, Run<DimsMenuEntry>},
    {"Grup", 60, kGrupItems, nullptr}, {"Surf", 64, kSurfItems, nullptr},
    {"Colr", 68, kColrItems, nullptr}, {"Layr", 70, kLayrItems, nullptr},
    {"Mdfy", 72, kMdfyItems, nullptr}, {"Vars", 75, kVarsItems, nullptr},
    {"Zoom", 78, kZoomItems, nullptr}, {"Rdrw", 81, kRdrwItems, nullptr},
    {"View", 86, kViewItems, nullptr}, {"Wndw", 89, kWndwItems, nullptr},
    {"UCS", 92, kUcsItems, nullptr},   {"Exit", 9, {}, nullptr},
};

}  // namespace

const SideHeading& SideHeadingAt(int row, int column) {
    int i = 2 * (row - 1) + (column - 2);
    if (i < 0 || i >= kSideHeadingCount) i = kSideHeadingCount - 1;
    return kHeadings[i];
}

}  // namespace tess
