#pragma once
// The command-line options of the program termsim for the stored-event memory.
class QCommandLineParser;
class QString;

namespace termsim {

class Terminal;

void addEventOptions(QCommandLineParser& parser);
// Applies the options to the terminal; false with *error set when a value is not usable.
bool applyEventOptions(const QCommandLineParser& parser, Terminal& terminal, QString* error);

} // namespace termsim
