#pragma once
// The texts of the about window and the version notes, without widgets.
#include <QString>
#include <QStringList>

namespace shell {

// Label 0: the edition's title and the program's version ("... Version 3.18").
QString aboutTitle(const QString& edition);
// Label 2: "<computer> / <user>" of the session the program runs in.
QString aboutMachineLine();
// Label 4: the maker's contact for the edition.
QString aboutContact(const QString& edition);
// Label 5: the notice line under the contact.
QString aboutNotice(const QString& edition);

// The version notes, one list line each, in order.
const QStringList& versionNotes();
// The notes are shown once after an update: the marker file in the program folder.
QString upgradeMarkerPath();
// Removes the marker file when it is there; true when none is left.
bool removeUpgradeMarker();

} // namespace shell
