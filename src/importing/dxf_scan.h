// A first pass over the text of a DXF file: every group checked (an integer
// code, a value that reads as its code's kind of number, finite), the
// sections closed and the file ended by EOF. It also gathers what the
// library reader leaves out: the faces of polyface meshes, the drawing's
// units and the entity kinds the drawing cannot hold. It reads every byte
// once and ends on any input.
#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tess::dxf {

struct ScanResult {
    std::string error;  // "" when the file reads as DXF
    int units = 0;      // $INSUNITS
    // The faces of each polyface mesh, in the order of the meshes in the file.
    std::vector<std::vector<std::array<int, 4>>> polyfaces;
    std::map<std::string, int> leftOut;  // entity kind -> count
};

ScanResult ScanDxf(std::string_view text);

}  // namespace tess::dxf
