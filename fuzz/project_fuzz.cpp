// Project files: the header, the information block and the archive's bounds.
#include "FuzzTarget.h"
#include "model/pattern/ProjectFile.h"

BW_FUZZ_TARGET {
    bw::ProjectFile project;
    QString error;
    if (bw::DecodeProjectFile(bw::fuzz::Bytes(data, size), project, error)) bw::ArchiveKind(project.archive);
}
