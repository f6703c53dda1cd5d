// The MD5 digest of a whole file, as the update list states the installer's.
#pragma once

#include <QString>
#include <functional>

namespace bw {

// The MD5 digest (RFC 1321) of the whole file as 32 upper-case hexadecimal digits, the digest
// bytes in their standard order. `percent` hears the whole per cent read so far, at most every
// half second (and not at all for a file read within the first half second). "" when the file
// cannot be read.
QString FileDigest(const QString& path, const std::function<void(int percent)>& percent = {});

}  // namespace bw
