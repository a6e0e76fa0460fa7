// Steps the curve commands share: asking a point that may be refused, the
// figure hook of the rubber band, and the end of a command.
#pragma once

#include <functional>

#include "construction/edit_context.h"

namespace tess {

// As AskPoint (construction/lines.h), except that a point `fault` finds
// fault with is refused before anything is drawn or written: its message is
// shown and the same point is asked again, from the same last point.
// `fault` answers nullptr for a good point.
bool AskCheckedPoint(EditContext& p, const char* prompt, int state,
                     const std::function<const char*()>& fault);

// Installs a figure computation for the rubber band for as long as the
// object lives.
class BandFigureScope {
public:
    BandFigureScope(InputContext& p, std::function<void(InputContext&)> figure) : p_(p) {
        p_.band.BandFigure = std::move(figure);
    }
    ~BandFigureScope() { p_.band.BandFigure = nullptr; }
    BandFigureScope(const BandFigureScope&) = delete;
    BandFigureScope& operator=(const BandFigureScope&) = delete;

private:
    InputContext& p_;
};

// The end of a curve command: no band state left, what it wrote on the disk,
// a write failure shown.
void EndCurveCommand(EditContext& p, int err);

// Asks a whole number after `prompt` with `current` as the text to edit;
// `typed` is what was typed, a finite number (each command reads it by its
// own rules). False when the question was left.
bool AskCount(EditContext& p, const std::string& prompt, long long current, std::string& typed);

}  // namespace tess
