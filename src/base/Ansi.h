// The program's files hold single-byte Windows-1252 text. These convert between those bytes
// and Qt's strings at the file boundary; characters without a Windows-1252 form become "?".
#pragma once

#include <QByteArray>
#include <QString>

namespace bw {

QString FromAnsi(QByteArrayView bytes);
QByteArray ToAnsi(const QString& text);

}  // namespace bw
