#pragma once
// The multiple bar chart by month that the analyses draw of November 2025 to January 2026 (250,00,
// 500,00 and 1 000,00, one a month): scripted as the chart window shows it, each series one
// calendar year.
namespace qortest {

// The next chart window is checked and closed: series "2025" of twelve months whose November is
// 250 and December 500, series "2026" that starts with January 1000. visto is set when it opened.
void ScriptGraficoNovembreGennaio(bool& visto);

}  // namespace qortest
