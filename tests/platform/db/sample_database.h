#pragma once
// A database file in a temporary folder with a measurement table as the program lays it out,
// created through the layer's own database creation.
#include "tests/support/temp_folder.h"

#include <QString>

namespace test {

// Creates `name` in the folder with table "Pomiary" (Lp, data, Godzina, Timer, Masa, Jm,
// LpTekst, Nr_wagi, status, Opis) and returns its connection text.
QString createSampleDatabase(const TempFolder& folder, const QString& name = "sample.mdb");

// The connection text for a file.
QString connectionTextFor(const QString& file);

// Appends a measurement row with the given number and mass by the engine's SQL.
void insertMeasurement(const QString& connectionText, int lp, double masa, const QString& jm = "g");

} // namespace test
