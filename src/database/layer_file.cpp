/*
 * Reads and writes the layer file's fixed 16-byte records and builds the on-screen layer list from
 * them. Record k starts at byte RecordPos(k), and every read and write seeks there. ReadLayerList
 * and ToggleLayerState reach the file only through ReadLayerRecord and WriteLayerRecord.
 */
#include "database/layer_file.h"

#include <algorithm>

#include "database/numerics.h"
#include "platform/screen.h"

namespace tess {

namespace {

// k = 1 starts at byte 1, k = 3 at byte 33.
int64_t RecordPos(int k) { return int64_t{k - 1} * kLayerRecordBytes + 1; }

}  // namespace

int LayerCount(const BinFile& f) { return static_cast<int>(f.Length() / kLayerRecordBytes); }

int ReadLayerRecord(BinFile& f, int k, LayerRecord& rec) {
    if (k < 1) return fileerr::BadRecordNumber;
    f.ClearError();
    std::string bytes(kLayerRecordBytes, ' ');
    const int64_t pos = RecordPos(k);
    // Only the bytes the file holds are read; the rest stay blanks. In a 40-byte file, record 3
    // gets 8 bytes and record 4 none.
    const int64_t have = std::clamp<int64_t>(f.Length() - (pos - 1), 0, kLayerRecordBytes);
    f.Seek(pos);
    if (have > 0) f.ReadInto(bytes.data(), static_cast<size_t>(have));
    rec.Name = bytes.substr(0, kLayerNameChars);
    rec.State = bytes[kLayerNameChars];
    return f.error;
}

int WriteLayerRecord(BinFile& f, int k, const LayerRecord& rec) {
    if (k < 1) return fileerr::BadRecordNumber;
    f.ClearError();
    f.Seek(RecordPos(k));
    f.WriteFixed(rec.Name, kLayerNameChars);
    f.WriteRaw(&rec.State, 1);
    f.Flush();
    return f.error;
}

int ReadLayerList(BinFile& f, int16_t& curLayer, LayerStates& states, DirEntries& entries,
                  LayerList& out) {
    // Cint rounds the record count, unlike LayerCount. A 24-byte file gives 1.5, so 2 layers, and
    // the second is read with its missing bytes as blanks.
    int n = Cint(static_cast<double>(f.Length()) / kLayerRecordBytes);
    if (n == 0) {
        if (int err = WriteLayerRecord(f, 1, {kFirstLayerName, 'X'})) return err;
        curLayer = 1;
        n = 1;
    }
    n = std::min(n, kMaxLayers);
    states.State.fill(0);  // nothing left over from an earlier drawing
    if (curLayer < 1 || curLayer > n) curLayer = 1;
    for (int k = 1; k <= n; ++k) {
        LayerRecord rec;
        if (int err = ReadLayerRecord(f, k, rec)) return err;
        std::string name = rec.Name.substr(0, 14);
        name.resize(14, ' ');
        if (k == curLayer) {
            rec.State = 'X';
            out.CurLayerName = name + ' ';
        }
        SetDirEntry(entries, k, name + rec.State + kEndMarker);
        states.State[k] = static_cast<unsigned char>(rec.State);
    }
    out.Count = n;
    return 0;
}

int ToggleLayerState(BinFile& f, int k, int curLayer) {
    // LayerCount counts whole records only, so a layer in a cut last record is never toggled.
    if (k < 1 || k == curLayer || k > LayerCount(f)) return 0;
    LayerRecord rec;
    if (int err = ReadLayerRecord(f, k, rec)) return err;
    rec.State = rec.State == 'X' ? '-' : 'X';
    return WriteLayerRecord(f, k, rec);
}

}  // namespace tess
