// The archiver's listing of a project's archive, whose names come from the archive, and the
// checks every entry passes before anything is extracted.
#include "FuzzTarget.h"
#include "model/pattern/Archive.h"

BW_FUZZ_TARGET {
    std::vector<bw::ArchiveEntry> entries;
    if (!bw::ParseArchiveListing(QString::fromUtf8(bw::fuzz::Bytes(data, size)), entries)) return;
    QString error;
    bw::CheckArchiveEntries(entries, error);
}
