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
    const esito e = esegui("exec " + programma);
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

// Con la console finta: "cls" apre ogni schermata, "pause" la chiude, e
// tra le due c'è solo il testo della lezione.
TEST(Lezione, OgniSchermataStaTraCls_EPause)
{
    const auto schermate = schermate_attese();
    ASSERT_EQ(schermate.size(), 7u);
    std::string attesa;
    for (const auto &schermata : schermate)
        attesa += "<cls>" + schermata + "<pause>";

    const esito e = esegui("exec " + tra_apici(PUNTATORI_REGISTRO));
    EXPECT_EQ(e.stato, 0);
    EXPECT_EQ(senza_indirizzi(e.uscita), attesa);
}

} // namespace
