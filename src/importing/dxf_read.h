// Reading the entities, blocks and tables of an ASCII DXF file into a
// Model, with the DXF library as the reader of the groups. The text must
// have passed ScanDxf, whose polyface faces and units it takes over.
#pragma once

#include <string_view>

#include "importing/dxf_model.h"
#include "importing/dxf_scan.h"

namespace tess::dxf {

Model ReadModel(std::string_view text, const ScanResult& scan);

}  // namespace tess::dxf
