// The texts of the printed chart, by tag (6B00..6B3F of the language files). A tag the chosen
// language file lacks, or no language file at all, gives the English text built in here, so a
// chart always prints whole.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

namespace bw {

class TextCatalog;

// The English texts of the printed chart.
const TextCatalog& EnglishChartTexts();

// `tag` looked up in `texts` when it has it, else in the English texts.
QString ChartText(const TextCatalog* texts, std::uint16_t tag, const QStringList& values = {});

}  // namespace bw
