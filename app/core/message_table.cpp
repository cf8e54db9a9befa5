/*
 * Fills the program's message table from a fixed list of number and text pairs. LoadKomunikaty
 * walks the list once, offers each text to LangString as the fallback for its key, and stores the
 * answer under the pair's own number, so an entry's place in the list and its index are
 * independent. Callers then read the entries by number, several of them through the constants of
 * namespace message, so renumbering a pair changes what those callers show.
 */
#include "app/core/message_table.h"

#include "app/core/language.h"
#include "app/core/program_state.h"

#include <QStringView>

#include <utility>

namespace modOpisyDodatkowe {

namespace {

// The entries with a built-in text, in the order the language file receives their keys.
constexpr std::pair<std::size_t, QStringView> kBuiltIn[] = {
    {0, u"Port jest uzywany. Wyłacz program, ktory z niego korzysta i sprobuj ponownie."},
    {1, u"Program nie został poprawnie zainstalowany./n Zainstaluj program ponownie"},
    {2, u"Wybierz domyslny port i uruchom program ponownie"},
    {3, u"Brak danych do utworzenia wykresu"},
    {4, u"Czy chcesz zapisac istniejace pomiary?"},
    {5, u"Czy chcesz zakonczyc program?"},
    {6, u"Przed rozpoczeciem transmisji ciagłej /n nalezy rozpoczac nowa serie wazen."},
    {7, u"Wykres ostatnich wazen dotyczy pracy nieautomatycznej!/nNalezy odznaczyc opcje 'Pokazuj "
        u"ostatnie pomiary' w oknie 'Opcje wykresu'"},
    {8, u"Wybrany plik jest aktualnie uzywany!/nWybierz inny plik."},
    {9, u"Pole 'Stop' nie moze byc mniejsze niz pole 'Start'"},
    {10, u"Pole 'Start'/'Stop' nie moze byc puste"},
    {11, u"Pole 'Start'/'Stop' musi byc wieksze od 0"},
    {12, u"Cykl pokrywa sie z istniejacym."},
    {13, u"Wybierz własciwy port!"},
    {14, u"Port jest aktualnie uzywany./nWybierz inny port"},
    {15, u"Nie wykryto zainstalowanej drukarki!"},
    {16, u"Nie wykryto zainstalowanej drukarki!"},
    {17, u"Obydwa pola musza byc wypełnione"},
    {18, u"Pole 'Min' nie moze byc wieksze niz pole 'Max'"},
    {19, u"Pole 'Ilosc pomiarow' musi byc rozne od zera!"},
    {20, u"Bład predkosci transmisji!"},
    {21, u"Bład numer: "},
    {22, u"Otworz serie"},
    {23, u"Zapisz jako"},
    {24, u"Pliki wazen"},
    {25, u"Zakonczono prace cyklu."},
    {26, u"Prosze zrestartowac program."},
    {27, u"Nieprawidłowy plik jezykowy !"},
    {28, u"Czy chcesz zakonczyc serje i zamknac program ?"},
    {29, u"Czy chcesz zakonczyc serje ?"},
    {30, u"Raport z kalibracji mozna zapisac po serii pomiarow!"},
    {31, u"Opcjonalnie: wprowadz opis do wazenia"},
    {32, u"Kliknij dwukrotnie pomiar aby dodac opis."},
    {33, u"Pomiary nie zostały zapisane i pozostaja w programie."},
    {34, u"Inny program zmienił pomiary podczas zapisywania."},
    {35, u"Folder programu jest juz uzywany przez inna kopie programu:"},
    {36, u"Program nie został poprawnie zamkniety. Pomiary przerwanej serii zapisano w pliku:"},
    {37, u"Bazy danych programu nie mozna było oproznic; program oprozni ja, gdy inny program ja "
         u"zwolni."},
    {38, u"Pomiary zapisano w pliku:"},
    {39, u"Te pomiary czekaja, az inny program zwolni plik; do tego czasu seria pozostaje w "
         u"programie:"},
    {45, u"Uwaga"},
    {46, u"Bład"},
    {47, u"Informacja"},
    {48, u"Dodawanie opisu do wazenia"},
    {49, u"Zapisz pomiary"},
};

} // namespace

void LoadKomunikaty(ProgramState& state) {
    // Every entry is blanked first, because the loop touches only numbers with a built-in text: 40
    // to 44 and 50 have none and stay empty, and a repeated call keeps nothing of the previous
    // language.
    state.Komunikaty = {};
    // The number indexes a std::array without a range check, so a new pair must stay below
    // kKomunikatyCount: with 51 entries, 50 is the last usable number.
    for (const auto& [n, text] : kBuiltIn) {
        const QString key = QStringLiteral("MSG_") + QString::number(n);
        // The replacement runs on what LangString returns, so translated and built-in texts are
        // treated alike. It matches the two characters anywhere: "tak/nie" would come out as
        // "tak", a line break and "ie".
        state.Komunikaty[n] = LangString(state, QStringLiteral("MSG"), key, text.toString())
                                  .replace(QStringLiteral("/n"), QStringLiteral("\r\n"));
    }
}

} // namespace modOpisyDodatkowe
