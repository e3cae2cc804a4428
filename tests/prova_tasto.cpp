// Quanti tasti sono dei byte che arrivano, con i loro tempi: la grammatica
// dei tasti senza terminale, su un orologio finto. I byte sono quelli che
// mandano i terminali veri.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sorgente_finta.h"
#include "tasto.h"

namespace {

// I tempi, dalle costanti della grammatica e con margini larghi.
const int spezzato = attesa_seguito_ms / 2;           // un tasto spezzato da ssh
const int oltre_il_limite = attesa_seguito_ms + 8;    // sempre un tasto nuovo
const int persona = attesa_ripetizione_ms + 40;       // due tasti di una persona
const int stallo_incollato = attesa_incollato_ms / 4; // un incollato che si ferma
// Dopo la raffica ma prima del limite di un tasto spezzato.
const int dopo_la_raffica = (attesa_coda_ms + attesa_seguito_ms) / 2;

int conta_tasti(sorgente_finta &sorgente, bool utf8 = true)
{
    lettore_tasti lettore(sorgente, utf8);
    int tasti = 0;
    while (lettore.leggi_tasto())
        ++tasti;
    return tasti;
}

int conta_tasti(const std::vector<pezzo> &pezzi, bool utf8 = true)
{
    sorgente_finta sorgente(pezzi);
    return conta_tasti(sorgente, utf8);
}

// Un tasto tenuto giù: la pressione, poi dopo il ritardo della tastiera le
// ripetizioni, di norma 33 ms l'una dall'altra come in X11.
std::vector<pezzo> tenuto(const std::string &tasto, int ripetizioni, int ogni_ms = 33,
                          int ritardo_ms = 400)
{
    std::vector<pezzo> pezzi = {{0, tasto}, {ritardo_ms, tasto}};
    for (int i = 1; i < ripetizioni; ++i)
        pezzi.push_back({ogni_ms, tasto});
    return pezzi;
}

// Un tasto tenuto giù le cui ripetizioni si fermano buco_ms e poi arrivano
// tutte insieme (ssh con ritardi, un terminale fermo un momento).
std::vector<pezzo> a_grappolo(int buco_ms)
{
    std::vector<pezzo> pezzi = tenuto("x", 6);
    pezzi.push_back({buco_ms, "x"});
    for (int i = 0; i < 5; ++i)
        pezzi.push_back({1, "x"});
    for (int i = 0; i < 5; ++i)
        pezzi.push_back({33, "x"});
    return pezzi;
}

struct caso {
    const char *nome;
    std::vector<pezzo> ingresso;
    int tasti;
};

void verifica(const std::vector<caso> &casi, bool utf8 = true)
{
    for (const auto &c : casi)
        EXPECT_EQ(conta_tasti(c.ingresso, utf8), c.tasti) << c.nome;
}

TEST(Tasto, OgniSequenzaEUnTastoEUnaPersonaNePremeUnoAllaVolta)
{
    verifica({
        {"niente", {}, 0},
        {"una lettera", {{0, "a"}}, 1},
        {"due lettere a velocità di persona", {{0, "a"}, {persona, "b"}}, 2},
        {"due lettere nella stessa raffica", {{0, "ab"}}, 1},
        {"freccia (xterm)", {{0, "\x1b[A"}}, 1},
        {"freccia spezzata da ssh", {{0, "\x1b"}, {spezzato, "[A"}}, 1},
        {"F5 spezzato a metà dei parametri", {{0, "\x1b[1"}, {spezzato, "5~"}}, 1},
        {"Shift+F5 (xterm), poi x", {{0, "\x1b[15;2~"}, {persona, "x"}}, 2},
        {"F1 (xterm), poi x", {{0, "\x1bOP"}, {persona, "x"}}, 2},
        {"Esc da solo, poi una lettera", {{0, "\x1b"}, {oltre_il_limite, "a"}}, 2},
        {"Alt+a",
         {{0, "\x1b"
              "a"}},
         1},
        {"Alt+freccia", {{0, "\x1b\x1b[A"}}, 1},
        {"F1 della console Linux, due volte", {{0, "\x1b[[A"}, {persona, "\x1b[[B"}}, 2},
        {"Shift+F1 e Ctrl+F1 di Konsole", {{0, "\x1bO2P"}, {persona, "\x1bO5P"}}, 2},
        {"F1 e F2 delle tastiere SCO", {{0, "\x1b[M"}, {persona, "\x1b[N"}}, 2},
        {"Shift+Inizio di rxvt, poi x", {{0, "\x1b[7$"}, {dopo_la_raffica, "x"}}, 2},
        {"Shift+Canc di rxvt, poi x", {{0, "\x1b[3$"}, {dopo_la_raffica, "x"}}, 2},
        {"Ctrl+Inizio e Ctrl+Shift+Inizio di rxvt", {{0, "\x1b[7^"}, {persona, "\x1b[7@"}}, 2},
        {"Ctrl+a in kitty (CSI u), poi x", {{0, "\x1b[97;5u"}, {persona, "x"}}, 2},
        {"Ctrl+a con modifyOtherKeys, poi x", {{0, "\x1b[27;5;97~"}, {persona, "x"}}, 2},
        {"è poi à", {{0, "\xc3\xa8"}, {persona, "\xc3\xa0"}}, 2},
        {"euro spezzato", {{0, "\xe2\x82"}, {spezzato, "\xac"}}, 1},
        {"OSC chiuso da BEL, poi x", {{0, "\x1b]11;rgb:0000/0000/0000\x07"}, {persona, "x"}}, 2},
        {"OSC chiuso da ESC \\, poi x",
         {{0, "\x1b]11;rgb:ffff/ffff/ffff\x1b\\"}, {persona, "x"}},
         2},
        {"DCS, poi x", {{0, "\x1bP1$r0m\x1b\\"}, {persona, "x"}}, 2},
        {"clic X10 di un programma di prima, poi x",
         {{0, "\x1b[M\xe0\xa1\xa1"}, {persona, "x"}},
         2},
        {"clic SGR, poi x", {{0, "\x1b[<0;12;5M"}, {persona, "x"}}, 2},
        {"incollato racchiuso, con ESC dentro", {{0, "\x1b[200~a\x1b[Ab\r\x1b[201~"}}, 1},
        {"incollato racchiuso lento, poi x",
         {{0, "\x1b[200~int *p"},
          {spezzato, " = &variabile;\r"},
          {spezzato, "\x1b[201~"},
          {persona, "x"}},
         2},
        {"incollato senza racchiuderlo", {{0, "echo uno\recho due\r"}}, 1},
        {"sequenza troncata a fine input", {{0, "\x1b["}}, 1},
    });
}

// Il limite duro: un byte che arriva oltre il limite apre sempre un tasto
// nuovo, qualunque cosa la grammatica aspettasse. Solo un incollato
// racchiuso aspetta la sua chiusura più a lungo.
TEST(Tasto, UnByteOltreIlLimiteEUnTastoNuovo)
{
    verifica({
        {"Esc, poi x appena prima del limite: Alt+x",
         {{0, "\x1b"}, {attesa_seguito_ms - 10, "x"}},
         1},
        {"Esc, poi x appena oltre il limite", {{0, "\x1b"}, {oltre_il_limite, "x"}}, 2},
        {"F5 spezzato oltre il limite", {{0, "\x1b[1"}, {oltre_il_limite, "5~"}}, 2},
        {"è spezzata oltre il limite", {{0, "\xc3"}, {oltre_il_limite, "\xa8"}}, 2},
        {"OSC spezzato oltre il limite", {{0, "\x1b]11;rgb:00"}, {oltre_il_limite, "x"}}, 2},
        {"incollato racchiuso fermo a metà",
         {{0, "\x1b[200~echo uno"}, {stallo_incollato, "\recho due\r\x1b[201~"}},
         1},
        {"incollato racchiuso fermo a metà, poi x",
         {{0, "\x1b[200~echo"}, {stallo_incollato, " uno\r\x1b[201~"}, {persona, "x"}},
         2},
        {"incollato racchiuso fermo oltre il suo limite",
         {{0, "\x1b[200~echo"}, {attesa_incollato_ms + 100, " uno\r\x1b[201~"}},
         2},
    });
}

// Un byte che non continua una lettera UTF-8 è già il tasto dopo: non lo si
// butta. Così xterm in Latin-1 (è come E8, Alt+x come F8) conta giusto.
TEST(Tasto, UnByteCheNonContinuaUnaLetteraEIlTastoDopo)
{
    verifica({
        {"E8 (è in Latin-1), poi x", {{0, "\xe8"}, {dopo_la_raffica, "x"}}, 2},
        {"E1, poi x", {{0, "\xe1"}, {dopo_la_raffica, "x"}}, 2},
        {"F2, poi x", {{0, "\xf2"}, {dopo_la_raffica, "x"}}, 2},
        {"E0, poi x", {{0, "\xe0"}, {dopo_la_raffica, "x"}}, 2},
        {"C0 è un tasto intero, poi x", {{0, "\xc0"}, {dopo_la_raffica, "x"}}, 2},
        {"C1 è un tasto intero, poi x", {{0, "\xc1"}, {dopo_la_raffica, "x"}}, 2},
        {"FF è un tasto intero, poi x", {{0, "\xff"}, {dopo_la_raffica, "x"}}, 2},
        {"E8 poi E0, due lettere Latin-1", {{0, "\xe8"}, {persona, "\xe0"}}, 2},
        {"Alt+x in Latin-1 (F8), poi Alt+y (F9)", {{0, "\xf8"}, {persona, "\xf9"}}, 2},
    });
    // In un locale Latin-1 ogni byte alto è un tasto: nessuna attesa.
    verifica(
        {
            {"E8 poi E0 subito dopo la raffica", {{0, "\xe8"}, {attesa_coda_ms + 5, "\xe0"}}, 2},
            {"C3 poi A8 separati: due lettere", {{0, "\xc3"}, {attesa_coda_ms + 5, "\xa8"}}, 2},
            {"è in UTF-8 tutta insieme resta una raffica", {{0, "\xc3\xa8"}}, 1},
        },
        false);
}

// Un tasto tenuto giù: il terminale ripete i suoi byte senza dire che il
// tasto è giù. Conta la pressione e al più la prima ripetizione; due tasti
// diversi, o lo stesso premuto due volte da una persona, contano ognuno.
TEST(Tasto, UnTastoTenutoGiuNonFaCorrereLaLezione)
{
    verifica({
        {"x tenuta: la pressione e venti ripetizioni", tenuto("x", 20), 2},
        {"Invio tenuto", tenuto("\r", 20), 2},
        {"freccia tenuta", tenuto("\x1b[B", 20), 2},
        {"x tenuta, poi y",
         [] {
             auto pezzi = tenuto("x", 10);
             pezzi.push_back({persona, "y"});
             return pezzi;
         }(),
         3},
        {"x premuta due volte da una persona", {{0, "x"}, {persona, "x"}}, 2},
        {"Invio, Invio appena oltre il tempo di una ripetizione",
         {{0, "\r"}, {attesa_ripetizione_ms + 5, "\r"}},
         2},
        {"x tenuta, ripetizione lenta (12 al secondo)", tenuto("x", 20, 83), 2},
        {"x tenuta, ripetizione di ssh irregolare",
         {{0, "x"}, {400, "x"}, {8, "x"}, {58, "x"}, {12, "x"}, {55, "x"}, {33, "x"}},
         2},
        {"x tenuta, ritardo della tastiera breve", tenuto("x", 20, 33, 250), 2},
        {"x tenuta, 2 ripetizioni al secondo", tenuto("x", 10, 500, 500), 2},
        {"x tenuta, 13 al secondo", tenuto("x", 20, 77, 500), 2},
        {"x tenuta, 30 al secondo", tenuto("x", 30, 33, 500), 2},
        {"x tenuta, 50 al secondo", tenuto("x", 50, 20, 500), 2},
        {"x tenuta, le ripetizioni a grappolo dopo 150 ms", a_grappolo(150), 2},
        {"x tenuta, le ripetizioni a grappolo dopo 250 ms", a_grappolo(250), 2},
        {"Invio premuto due volte a 300 ms", {{0, "\r"}, {300, "\r"}}, 2},
        {"x ogni 700 ms: una persona", {{0, "x"}, {700, "x"}, {700, "x"}, {700, "x"}}, 4},
    });
}

// Le ripetizioni si riconoscono dal loro ritmo, non dal ritardo della
// prima: con ogni ritardo e ogni periodo che Windows e X lasciano scegliere,
// un tasto tenuto giù 4 s fa due schermate; due pressioni, a qualunque
// distanza, due.
TEST(Tasto, LeRipetizioniSiRiconosconoDalRitmo)
{
    struct ritmo {
        int ritardo_ms, periodo_ms;
    };
    const std::vector<ritmo> ritmi = {{250, 500},  {1000, 500}, {250, 400}, {1000, 333},
                                      {1000, 200}, {750, 150},  {250, 33},  {500, 100}};
    for (const auto &r : ritmi) {
        const int ripetizioni = (4000 - r.ritardo_ms) / r.periodo_ms + 1;
        EXPECT_EQ(conta_tasti(tenuto("x", ripetizioni, r.periodo_ms, r.ritardo_ms)), 2)
            << "x tenuta 4 s, ritardo " << r.ritardo_ms << " ms, periodo " << r.periodo_ms;
    }
    // Le ripetizioni a grappoli di 3-5 ogni 100-300 ms (un collegamento che
    // va e viene).
    std::vector<pezzo> grappoli = {{0, "\r"}, {500, "\r"}};
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 3 + i % 3; ++j)
            grappoli.push_back({j == 0 ? 100 + (i % 3) * 100 : 0, "\r"});
    verifica({
        {"Invio tenuto, le ripetizioni a grappoli", grappoli, 2},
        {"x premuta due volte a 150 ms", {{0, "x"}, {150, "x"}}, 2},
        {"x premuta due volte a 400 ms", {{0, "x"}, {400, "x"}}, 2},
        {"x premuta due volte a 900 ms", {{0, "x"}, {900, "x"}}, 2},
        // Tre pressioni allo stesso ritmo, più svelte della fila: due.
        {"x premuta tre volte a 400 ms", {{0, "x"}, {400, "x"}, {400, "x"}}, 2},
        {"x premuta tre volte a 700 ms", {{0, "x"}, {700, "x"}, {700, "x"}}, 3},
    });
}

// Una raffica di caratteri (un lettore di codici a barre, un tasto macro,
// il "digita gli appunti" di un desktop remoto) è una pressione sola,
// qualunque siano i caratteri, se tra l'uno e l'altro passano al più
// attesa_coda_ms.
TEST(Tasto, UnaRafficaDiCaratteriEUnaPressione)
{
    const auto raffica = [](int ogni_ms) {
        std::vector<pezzo> pezzi;
        for (int i = 0; i < 40; ++i)
            pezzi.push_back(
                {i == 0 ? 0 : ogni_ms, std::string(1, static_cast<char>('a' + i % 26))});
        return pezzi;
    };
    auto poi_x = raffica(attesa_coda_ms);
    poi_x.push_back({persona, "x"});
    verifica({
        {"40 caratteri a 10 ms", raffica(10), 1},
        {"40 caratteri a 20 ms", raffica(20), 1},
        {"40 caratteri a 30 ms", raffica(30), 1},
        {"40 caratteri a 40 ms", raffica(attesa_coda_ms), 1},
        {"40 caratteri a 40 ms, poi x", poi_x, 2},
        {"x poi y a 40 ms: una pressione", {{0, "x"}, {attesa_coda_ms, "y"}}, 1},
        {"x poi y a 100 ms: due", {{0, "x"}, {attesa_coda_ms + 30, "y"}}, 2},
        // A 40 ms a carattere, con i buchi di una macchina carica.
        {"40 caratteri a 40 ms con buchi fino a 65 ms",
         [] {
             std::vector<pezzo> pezzi;
             for (int i = 0; i < 40; ++i)
                 pezzi.push_back({i == 0 ? 0 : 30 + (i * 7) % 36, std::string(1, 'a' + i % 26)});
             return pezzi;
         }(),
         1},
    });
}

// Chi legge in ritardo: la lezione ferma o senza CPU mentre i tasti
// arrivano. Le copie dell'ultimo tasto trovate in coda sono ripetizioni; un
// altro tasto in coda è stato premuto prima, e conta.
TEST(Tasto, ChiLeggeInRitardoNonContaLeRipetizioniInCoda)
{
    struct caso_in_ritardo {
        const char *nome;
        std::vector<pezzo> ingresso;
        int assente_ogni_ms; // chi legge manca 100 ms ogni tanto (0: solo l'assenza sotto)
        long long assente_da, assente_a;
        int tasti;
    };
    const std::vector<caso_in_ritardo> casi = {
        {"x tenuta, chi legge fermo 100 ms ogni 165", tenuto("x", 60), 165, 0, 0, 2},
        {"x tenuta lenta (15 al secondo), fermo 100 ms ogni 165", tenuto("x", 30, 67), 165, 0, 0,
         2},
        {"freccia tenuta, fermo 100 ms ogni 165", tenuto("\x1b[B", 60), 165, 0, 0, 2},
        {"x tenuta, fermo 100 ms ogni 130", tenuto("x", 60), 130, 0, 0, 2},
        {"x, poi tre sue copie in coda mentre la schermata si scrive",
         {{0, "x"}, {150, "x"}, {150, "x"}, {150, "x"}},
         0,
         attesa_coda_ms + 5,
         600,
         1},
        {"x, poi y in coda: premuta prima della pausa, conta",
         {{0, "x"}, {150, "y"}},
         0,
         attesa_coda_ms + 5,
         600,
         2},
        {"x, poi un incollato in coda, conta una volta",
         {{0, "x"}, {150, "echo uno\r"}},
         0,
         attesa_coda_ms + 5,
         600,
         2},
    };
    for (const auto &c : casi) {
        sorgente_finta sorgente(c.ingresso);
        if (c.assente_ogni_ms > 0)
            for (long long inizio = 20; inizio < 5000; inizio += c.assente_ogni_ms)
                sorgente.assente(inizio, inizio + 100);
        else
            sorgente.assente(c.assente_da, c.assente_a);
        EXPECT_EQ(conta_tasti(sorgente), c.tasti) << c.nome;
    }
}

// A fine lezione: quel che arriva ancora dopo il tasto dell'ultima pausa si
// butta tutto, anche la ripetizione di quel tasto che parte fino a
// attesa_prima_ripetizione_ms dopo la pressione, e un comando scritto
// subito dopo, intero; le copie mai per più di attesa_fine_massima_ms.
TEST(Tasto, AFineLezioneNullaRestaPerLaShell)
{
    // Un lettore di codici a barre, 15 ms a carattere (senza copie del primo).
    std::vector<pezzo> codice = {{0, "9"}};
    for (char cifra : std::string("0123456780\r"))
        codice.push_back({15, std::string(1, cifra)});
    // Oltre il massimo: 40 s.
    std::vector<pezzo> a_lungo = tenuto("\r", 1200);
    a_lungo.push_back({persona, "dopo"});
    const int copie = 30 * 33 - 33;
    struct caso_fine {
        const char *nome;
        std::vector<pezzo> ingresso;
        bool letto_tutto; // quel che resta è stato tutto letto e buttato
        long long fine;   // quando finisce, dalla pressione dell'ultimo tasto
    };
    const std::vector<caso_fine> casi = {
        // Dopo il primo carattere, il resto della raffica è chi scrive: fino
        // al silenzio dopo l'ultimo.
        {"codice a barre", codice, true, 11 * 15 + attesa_battitura_ms},
        {"codice a barre a 30 ms con un buco di 45 ms",
         {{0, "9"}, {30, "0"}, {30, "1"}, {45, "2"}, {30, "3"}, {30, "\r"}},
         true,
         165 + attesa_battitura_ms},
        {"Invio premuto e lasciato", {{0, "\r"}}, true, attesa_prima_ripetizione_ms},
        // Dall'ultima copia, quanto può tardare la prossima.
        {"Invio tenuto, prima ripetizione a 660 ms", tenuto("\r", 30, 33, 660), true,
         660 + copie + attesa_prima_ripetizione_ms},
        {"Invio tenuto, prima ripetizione a 800 ms", tenuto("\r", 30, 33, 800), true,
         800 + copie + attesa_prima_ripetizione_ms},
        {"Invio tenuto, prima ripetizione a 1000 ms", tenuto("\r", 30, 33, 1000), true,
         1000 + copie + attesa_prima_ripetizione_ms},
        {"Invio tenuto, prima ripetizione a 1000 ms e 150 di ritardo", tenuto("\r", 30, 33, 1150),
         true, 1150 + copie + attesa_prima_ripetizione_ms},
        {"Invio tenuto, 2 ripetizioni al secondo", tenuto("\r", 4, 500, 500), true,
         2000 + attesa_prima_ripetizione_ms},
        {"Invio tenuto 3 s, ritardo 1000 e periodo 500", tenuto("\r", 5, 500, 1000), true,
         3000 + attesa_prima_ripetizione_ms},
        {"Invio e poi x", {{0, "\r"}, {persona, "x"}}, true, persona + attesa_battitura_ms},
        {"Invio, poi un comando scritto a 150 ms a lettera",
         {{0, "\r"}, {300, "l"}, {150, "s"}, {150, " "}, {150, "-"}, {150, "l"}, {150, "\r"}},
         true,
         300 + 5 * 150 + attesa_battitura_ms},
        {"Invio tenuto per quaranta secondi: mai oltre il massimo", a_lungo, false,
         attesa_fine_massima_ms},
    };
    for (const auto &c : casi) {
        sorgente_finta sorgente(c.ingresso);
        lettore_tasti lettore(sorgente);
        ASSERT_TRUE(lettore.leggi_tasto()) << c.nome;
        const long long inizio = sorgente.orologio_ms();
        lettore.scarta_alla_fine();
        EXPECT_EQ(sorgente.letti() == sorgente.quanti(), c.letto_tutto) << c.nome;
        EXPECT_LE(sorgente.orologio_ms() - inizio, attesa_fine_massima_ms) << c.nome;
        // La fine è quella attesa, da quando è arrivato l'ultimo tasto (o il
        // massimo, da quando la fine comincia).
        const long long da = c.letto_tutto ? 0 : inizio;
        EXPECT_NEAR(sorgente.orologio_ms() - da, c.fine, 2) << c.nome;
    }
}

// La prima pausa: quel che è arrivato prima della prima schermata (un
// secondo Invio mentre la lezione partiva) non vale, e l'Invio che l'ha
// avviata, se è ancora giù, manda solo ripetizioni; un tasto premuto dopo,
// guardando la schermata, conta.
TEST(Tasto, AllaPrimaPausaContaSoloUnTastoPremutoDopo)
{
    struct caso_inizio {
        const char *nome;
        std::vector<pezzo> ingresso;
        int tasti;
    };
    const long long schermata = 50; // la prima schermata, 50 ms dopo l'avvio
    auto tenuto_da_prima = tenuto("\r", 20, 33, 660);
    tenuto_da_prima.push_back({2000, "x"});
    const std::vector<caso_inizio> casi = {
        {"un secondo Invio durante l'avvio, poi x", {{10, "\r"}, {2000, "x"}}, 1},
        {"l'Invio dell'avvio tenuto giù, poi x", tenuto_da_prima, 1},
        {"niente prima, poi Invio letta la schermata", {{3000, "\r"}}, 1},
        // Un Invio subito dopo la prima schermata si butta (poteva essere la
        // ripetizione di quello dell'avvio); il prossimo conta.
        {"Invio a 400 ms dalla schermata, poi di nuovo a 500 ms", {{450, "\r"}, {500, "\r"}}, 1},
        // Poi allo stesso ritmo: la fila di una ripetizione lenta.
        {"Invio a 400 ms, poi tre volte a 500 ms",
         {{450, "\r"}, {500, "\r"}, {500, "\r"}, {500, "\r"}},
         1},
    };
    for (const auto &c : casi) {
        sorgente_finta sorgente(c.ingresso);
        sorgente.passa(schermata);
        lettore_tasti lettore(sorgente);
        lettore.prima_pausa("\r");
        int tasti = 0;
        while (lettore.leggi_tasto())
            ++tasti;
        EXPECT_EQ(tasti, c.tasti) << c.nome;
    }
}

} // namespace
