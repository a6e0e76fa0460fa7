/*
 * Holds the side menu's contents as constant tables: sixteen headings, row by row with the left
 * heading first, each pointing at its array of sub-menu items, and each item naming the command it
 * runs. Commands take different arguments, so small templates and capture-less lambdas adapt each
 * one to the single SideCommand signature by passing the editor's context along with the part of
 * it the command works on. SideHeadingAt is the only function visible outside this file, and it
 * maps a row and column to one table entry.
 */
#include "editor/side_menu_tables.h"

#include "attributes/attributes.h"
#include "construction/lines.h"
#include "construction/modify.h"
#include "construction/point_edits.h"
#include "construction/stretch.h"
#include "curves/circles.h"
#include "curves/splines.h"
#include "dimensions/dimensions.h"
#include "display/regen.h"
#include "display/status_line.h"
#include "editor/editor_context.h"
#include "groups/groups.h"
#include "hiding/hiding_commands.h"
#include "input/ucs.h"
#include "input/zoom_menu.h"
#include "solids/aim.h"
#include "solids/solids.h"
#include "text/text_commands.h"
#include "view/redraw_commands.h"
#include "view/view_commands.h"
#include "view/window_commands.h"

namespace tess {
namespace {

// A command of any layer below the editor, run on the editor's context.
template <auto Command>
void Run(EditorContext& p) {
    // Each instantiation is a separate plain function whose address fits SideCommand, so it can
    // sit in a constexpr table; it compiles only where the editor's context binds to the command's
    // single parameter.
    Command(p);
}

// A curve command on the editor's context and the curve settings.
template <void (*Command)(EditContext&, CurveSettings&)>
void RunCurve(EditorContext& p) {
    // The parameter is an exact function-pointer type, so a curve command with any other signature
    // is refused at compile time; every curve command receives the same p.curves by reference, so
    // settings one of them changes are seen by the next.
    Command(p, p.curves);
}

// A group command with the editor's group sets.
template <auto Command>
void RunGroup(EditorContext& p) {
    // All Grup items, and Aim in the View sub-menu, receive the same p.groups, so the sets carry
    // over from one item to the next.
    Command(p, p.groups);
}

// An attribute command with the pickers' remembered rows.
template <auto Command>
void RunAttr(EditorContext& p) {
    // Used by the colour and style pickers and by ArrowType, all working on p.attributes.
    Command(p, p.attributes);
}

// One line per item: wire a command by naming it in Run<> instead of nullptr.

constexpr SideItem kLineItems[] = {
    {"Line", Run<LineCommand>},
    {"Triangle", Run<TriangleCommand>},
    {"Rectangle", Run<RectangleCommand>},
    {"Prllogram", Run<PrllogramCommand>},
};

// The order here is the order the sub-menu lists, so an item's position is its 1-based item
// number.
constexpr SideItem kCurvItems[] = {
    {"PtRadCirc", RunCurve<PtRadCircCommand>},
    {"2PtCirc", RunCurve<TwoPtCircCommand>},
    {"3PtCirc", RunCurve<ThreePtCircCommand>},
    {"3PtArc", RunCurve<ThreePtArcCommand>},
    {"2PtEllipse", RunCurve<TwoPtEllipseCommand>},
    {"PtSpline", RunCurve<PtSplineCommand>},
    {"AnchrSplin", RunCurve<AnchrSplinCommand>},
};

// Capture-less lambdas convert to SideCommand, which lets the text commands get p.textFont without
// one template per signature; TextScale takes no font and goes through Run.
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

// Twelve items, the most SubMenuSelect lists; the dimension commands get both p.dims and the same
// p.textFont that the Text items' FontSelect receives.
constexpr SideItem kDimsItems[] = {
    {"Aligned", [](EditorContext& p) { AlignedCommand(p, p.textFont, p.dims); }},
    {"Horizontal", [](EditorContext& p) { HorizontalCommand(p, p.textFont, p.dims); }},
    {"Vertical", [](EditorContext& p) { VerticalCommand(p, p.textFont, p.dims); }},
    {"Pointer", [](EditorContext& p) { PointerCommand(p, p.textFont, p.dims); }},
    {"ArrowType", RunAttr<ArrowTypeItem>},
    {"ArrowScale", Run<ArrowScaleItem>},
    {"Overlap", Run<OverlapItem>},
    {"Suppress", [](EditorContext& p) { SuppressItem(p, p.dims); }},
    {"Pre/Suffix", [](EditorContext& p) { PreSuffixItem(p, p.dims); }},
    {"Placement", [](EditorContext& p) { PlacementItem(p, p.dims); }},
    {"Orientate", [](EditorContext& p) { OrientateItem(p, p.dims); }},
    {"DualDim", [](EditorContext& p) { DualDimItem(p, p.dims); }},
};

constexpr SideItem kGrupItems[] = {
    {"Move", RunGroup<GroupMoveItem>},
    {"Scale", RunGroup<GroupScaleItem>},
    {"Rotate", RunGroup<GroupRotateItem>},
    {"Copy", RunGroup<GroupCopyItem>},
    {"ChangeColr", RunGroup<GroupChangeColrItem>},
    {"ChangeLayr", RunGroup<GroupChangeLayrItem>},
    {"OpenSurf", RunGroup<GroupOpenSurfItem>},
    {"CloseSurf", RunGroup<GroupCloseSurfItem>},
    {"Delete", RunGroup<GroupDeleteItem>},
};

// Revolve and RadArray share p.solids; Surf Part receives the text font instead.
constexpr SideItem kSurfItems[] = {
    {"Thickness", Run<ThicknessCommand>},
    {"Extrude", Run<ExtrudeCommand>},
    {"Join", Run<JoinCommand>},
    {"CutatPlane", Run<CutatPlaneCommand>},
    {"Revolve", [](EditorContext& p) { RevolveCommand(p, p.solids); }},
    {"RadArray", [](EditorContext& p) { RadArrayCommand(p, p.solids); }},
    {"Surf Part", [](EditorContext& p) { SurfPartCommand(p, p.textFont); }},
};

constexpr SideItem kColrItems[] = {
    {"Line Color", RunAttr<LineColorItem>},
    {"Line Style", RunAttr<LineStyleItem>},
    {"PattFgdCol", RunAttr<PattFgdColItem>},
    {"PattBgdCol", RunAttr<PattBgdColItem>},
    {"SysPattern", RunAttr<SysPatternItem>},
    {"UsrPattern", RunAttr<UsrPatternItem>},
    {"UsrPatMake", RunAttr<UsrPatMakeItem>},
};

constexpr SideItem kLayrItems[] = {
    {"Select", Run<SelectLayerItem>},
    {"Create", Run<CreateLayerItem>},
    {"Lock", Run<LockLayerItem>},
    {"Change", Run<ChangeLayerItem>},
};

constexpr SideItem kMdfyItems[] = {
    {"Move Point", Run<MovePointCommand>},
    {"MoveCentPt", Run<MoveCentPtCommand>},
    {"Stretch", Run<StretchCommand>},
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

// Also twelve items, filling the sub-menu area; QuickHide and HiddenLine share p.hiding.
constexpr SideItem kRdrwItems[] = {
    {"ReDraw", Run<ReDrawItem>},
    {"ReGenerate", Run<ReGenerateItem>},
    {"ReGenAll", Run<ReGenAllItem>},
    {"QuickHide", [](EditorContext& p) { QuickHideItem(p, p.hiding); }},
    {"HiddenLine", [](EditorContext& p) { HiddenLineItem(p, p.hiding); }},
    {"FillSurf", Run<FillSurfItem>},
    {"PullSurf", Run<PullSurfItem>},
    {"LineSurf", Run<LineSurfItem>},
    {"NoClearRdw", Run<NoClearRdwItem>},
    {"OutlinSurf", Run<OutlinSurfItem>},
    {"ReGen-New", Run<ReGenNewItem>},
    {"DrawLayer", Run<DrawLayerCommand>},
};

constexpr SideItem kViewItems[] = {
    {"RotateXYZ", Run<RotateXYZItem>},
    {"Aim", RunGroup<AimCommand>},
    {"Top Plan", Run<TopPlanItem>},
    {"BottomPlan", Run<BottomPlanItem>},
    {"Front Plan", Run<FrontPlanItem>},
    {"Back Plan", Run<BackPlanItem>},
    {"Right Plan", Run<RightPlanItem>},
    {"Left Plan", Run<LeftPlanItem>},
    {"ViewtoUCS", Run<ViewtoUCSItem>},
    {"Look", Run<LookItem>},
};

// Select and Create set LeavesSubMenu, so after either one runs the user is back browsing the
// headings rather than inside this sub-menu.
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
    // The index is row-major with the left column first: row 3, column 3 gives 2*2+1 = 5, the
    // sixth entry, Surf, which matches the third text of kSideHeadingTexts.
    int i = 2 * (row - 1) + (column - 2);
    // A row or column outside the grid falls back to the last entry, Exit, whose empty item span
    // has nothing to list, so callers never index past the table; row 0, column 2 gives -2 and
    // lands here.
    if (i < 0 || i >= kSideHeadingCount) i = kSideHeadingCount - 1;
    return kHeadings[i];
}

}  // namespace tess
