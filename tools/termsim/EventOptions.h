#pragma once
// The command-line options of the program termsim for the stored-event memory and the user
// memory.
class QCommandLineParser;
class QString;

namespace termsim {

class Terminal;
class SimulatedTerminal;

void addEventOptions(QCommandLineParser& parser);
// Applies the options to the terminal; false with *error set when a value is not usable.
bool applyEventOptions(const QCommandLineParser& parser, Terminal& terminal, QString* error);

// Users and fingerprints: preloaded users and templates, capacities, refusals, the gap before
// unasked replies, and a dump of the user memory written after every reply.
void addUserOptions(QCommandLineParser& parser);
bool applyUserOptions(const QCommandLineParser& parser, SimulatedTerminal& sim, QString* error);

} // namespace termsim
