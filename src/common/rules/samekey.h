#pragma once

// Keys and names that name one thing whatever their letter case: the installation key (CegKulcs,
// "brisel", "Brisel" and "BRISEL" are one installation), a broker's name on an online offer, a
// partner's code. They are compared as the database compares text (db::foldText): letter case
// ignored, accents kept (Á = á, Á ≠ A). Every such comparison goes through these two.

#include <QString>

namespace kelvora {

// The two keys are one, letter case ignored.
bool sameKey(const QString& a, const QString& b);

// The installation key `cegKulcs` (blanks around it left out) is `key`, letter case ignored.
bool isInstallation(const QString& cegKulcs, const QString& key);

}  // namespace kelvora
