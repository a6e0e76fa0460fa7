// The commands of the "Mdfy" sub-menu that act on the most recent geometry:
// Surf Last turns the lines drawn since the last surface into an object of
// their own; DeleteLast takes back the last point, record or object.
//
// DeleteLast cuts the end of the drawing data. When the object under
// construction is still empty it reaches back into the object before it
// (passing over deleted objects): Line and Series reopen that object as the
// object under construction and cut into its last record, Surface removes it
// whole. Deleted points are marked on the screen; the picture is
// regenerated when the command is left.
#pragma once

#include <cstdint>

namespace tess {

struct EditContext;

// Side-menu commands.
void SurfLastCommand(EditContext& p);
void DeleteLastCommand(EditContext& p);

enum class DeleteWhat {
    Line,     // the last point of the last record (the whole record when it has 2)
    Series,   // the last record
    Surface,  // the last object
};

// One deletion, as the choice "Line", "Series" or "Surface" does it.
// Answers 0 or the file error (not shown); after an error the drawing is as
// it was before the deletion.
int DeleteLast(EditContext& p, DeleteWhat what);

// Takes every member whose header lies at `headerPos` out of the group.
void RemoveFromGroup(EditContext& p, int64_t headerPos);

}  // namespace tess
