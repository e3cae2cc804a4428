// La lezione intera su file: il testo byte per byte, gli indirizzi, la
// catena dei puntatori, e dove cadono i comandi alla console.
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "processo.h"

namespace {

const std::string programma = tra_apici(PUNTATORI);
// La lezione di oggi, copiata tra le prove: le sue parole si possono
// cercare, perché l'insegnante cambia solo la sua.
const std::string lezione_di_oggi = tra_apici(PUNTATORI_OGGI);

// Le righe "\tindirizzo &nome = valore" o "\tcontenuto nome = valore".
std::map<std::string, std::string> valori(const std::string &testo, const std::string &prima)
{
    std::map<std::string, std::string> trovati;
    const std::regex riga("\t" + prima + "(\\w+) = (\\S+)\n");
    for (std::sregex_iterator i(testo.begin(), testo.end(), riga), fine; i != fine; ++i)
        trovati[(*i)[1]] = (*i)[2];
    return trovati;
}

TEST(Lezione, SuFileEUgualeAllaTrascrizioneConQualunqueArgomento)
{
    const std::vector<std::string> argomenti = {"", " uno due", " --help", " ''", " -"};
    for (const auto &altri : argomenti) {
        SCOPED_TRACE("argomenti:" + altri);
        const esito e = esegui("exec " + programma + altri);
        EXPECT_EQ(e.stato, 0);
        EXPECT_EQ(e.errori, "");
        EXPECT_EQ(senza_indirizzi(e.uscita), lezione_attesa());
    }
}

TEST(Lezione, GliIndirizziSonoDiversiEIPuntatoriFormanoLaCatena)
{
    const esito e = esegui("exec " + lezione_di_oggi);
    ASSERT_EQ(e.stato, 0);

    auto indirizzi = valori(e.uscita, "indirizzo &");
    auto finali = valori(e.uscita, "contenuto ");
    ASSERT_EQ(indirizzi.size(), 4u);

    const std::set<std::string> diversi = {indirizzi["puntatore1"], indirizzi["puntatore2"],
                                           indirizzi["puntatore3"], indirizzi["variabile"]};
    EXPECT_EQ(diversi.size(), 4u);
    for (const auto &indirizzo : diversi)
        EXPECT_EQ(senza_indirizzi(indirizzo), "0x<indirizzo>") << indirizzo;

    EXPECT_EQ(finali["puntatore1"], indirizzi["variabile"]);
    EXPECT_EQ(finali["puntatore2"], indirizzi["puntatore1"]);
    EXPECT_EQ(finali["puntatore3"], indirizzi["puntatore2"]);
    EXPECT_EQ(finali["variabile"], "5");
}

// Con la console finta la lezione scrive la trascrizione, segni compresi:
// se no, dopo un cambio della lezione, manca cmake --build build --target
// trascrizione.
TEST(Lezione, LaConsoleFintaScriveLaTrascrizione)
{
    const esito e = esegui("exec " + tra_apici(PUNTATORI_REGISTRO));
    EXPECT_EQ(e.stato, 0);
    EXPECT_EQ(senza_indirizzi(e.uscita), trascrizione())
        << "la lezione è cambiata? cmake --build build --target trascrizione";
    EXPECT_FALSE(schermate_attese().empty());
}

} // namespace
