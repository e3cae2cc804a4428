#!/usr/bin/env python3
"""Il lettore della lezione (lettore/strumenta_lezione.py) come un passo del
compilatore, senza browser: una tabella di lezioni piccole, un costrutto
ciascuna, scritte come le scrive un insegnante, con accanto quel che il
lettore ne deve dire (le funzioni con le loro variabili, le globali, i
percorsi, le note). Ogni copia annotata poi si compila con lo stesso
compilatore della pagina: una lezione che g++ compila deve compilarsi anche
annotata. Infine tutte insieme fanno un'unità, in una build sola, e ognuna
gira in Node col Worker della pagina: a ogni pausa quel che la vista
mostrerebbe (tests/lettore_nodo.js) si confronta con la tabella.

Uso: prova_lettore.py --compilatore em++ --sorgenti DIR --cartella DIR
"""
import argparse
import concurrent.futures
import json
import os
import shutil
import subprocess
import sys

INTESTAZIONE = '#include <iostream>\n#include "console.h"\n'
# Una lezione in C ("c": True tra i fatti attesi): un file .c.
INTESTAZIONE_C = '#include <stdio.h>\n#include <stdlib.h>\n#include "console.h"\n'
NON_VISTO = "un indirizzo non ancora visto"

# nome, sorgente (dopo l'intestazione), fatti attesi:
#   funzioni   {funzione: [variabili, in ordine]} (solo quelle scritte)
#   globali    [nomi]
#   percorsi   [testi delle dereferenziazioni]
#   note       [pezzi di testo che una nota deve avere]; senza, nessuna nota
#   tipi       {variabile: tipo scritto}
#   passi      {percorso: i suoi passi}
#   pause      per ogni pausa: righe segnate, oggetti {nome: contenuto} e
#              percorsi che la vista mostra (in Node, tests/lettore_nodo.js)
#   righe      le righe da scrivere a std::cin; fine: come finisce; testo:
#              come finisce quel che il terminale mostra
#   c          la lezione è in C
CASI = [
    ("argomenti_di_default", """#include <memory>
#include <string>
void mostra(int *p = nullptr, int volte = 1)
{
    if (p != nullptr)
        std::cout << *p * volte << std::endl;
}
int main()
{
    std::string s = "ciao";
    std::string t = s.substr(1);
    std::unique_ptr<int> u(new int(3));
    u.reset();
    int n = 4;
    mostra(&n);
    mostra();
    comando_console("pause");
    return 0;
}
""", {"funzioni": {"mostra": ["p", "volte"], "main": ["s", "t", "u", "n"]},
      "percorsi": ["*p"],
      # Il blocco dato a unique_ptr lo rende reset(), nella libreria: è reso.
      "pause": [{"oggetti": {"s": '"ciao"', "t": '"iao"', "n": "4",
                             "blocco 1": "reso con delete alla riga 15 (preso con new alla "
                                         "riga 14)"}}]}),

    ("for_su_array_e_liste", """#include <utility>
#include <vector>
int main()
{
    int voti[3] = {6, 7, 8};
    for (auto &voto : voti)
        voto += 1;
    for (int x : {1, 2, 3})
        std::cout << x;
    std::vector<int> v = {4, 5};
    for (const int &e : v)
        std::cout << e;
    for (int *p = voti; p < voti + 3; p++)
        std::cout << *p;
    std::pair<int, int> coppie[2] = {{1, 2}, {3, 4}};
    for (auto &[a, b] : coppie)
        a += b;
    comando_console("pause");
    return 0;
}
""", {"funzioni": {"main": ["voti", "voto", "x", "v", "e", "p", "coppie", "a", "b"]},
      "pause": [{"oggetti": {"voti": "{7, 8, 9}", "v": "{4, 5}"}}]}),

    ("cin_in_variabili_nuove", """#include <string>
int main()
{
    int n;
    std::cin >> n;
    double d;
    char c;
    std::cin >> d >> c;
    std::string parola;
    std::cin >> parola;
    long quanti;
    if (std::cin >> quanti)
        std::cout << n << d << c << parola << quanti;
    comando_console("pause");
    return 0;
}
""", {"funzioni": {"main": ["n", "d", "c", "parola", "quanti"]},
      "righe": ["1", "2.5 x", "parola", "7"],
      "pause": [{"oggetti": {"n": "1", "d": "2.5", "c": "'x' (120)", "parola": '"parola"',
                             "quanti": "7"}}]}),

    ("puntatore_void", """int main()
{
    int x = 4;
    void *pv = &x;
    int *pi = static_cast<int *>(pv);
    std::cout << pv << *pi << std::endl;
    comando_console("pause");
    return 0;
}
""", {"funzioni": {"main": ["x", "pv", "pi"]}, "tipi": {"pv": "void *"},
      "percorsi": ["*pi"],
      "pause": [{"oggetti": {"x": "4", "pv": NON_VISTO + " (l'indirizzo di x)"},
                 "cammini": ["*pi: pi \u2192 x = 4"]}]}),

    ("macro_negli_inizializzatori", """#include <climits>
#include <cstddef>
#include <cstdio>
#define QUANTI 3
#define NIENTE NULL
struct nodo {
    int valore;
    nodo *dopo;
};
nodo *primo = NULL;
int massimo = INT_MAX;
int *vuoto = NIENTE;
int voti[QUANTI];
int main()
{
    int fine = EOF;
    nodo *p = NULL;
    if (p == NULL && primo == NIENTE)
        p = new nodo{QUANTI, NULL};
    while (p != NULL) {
        std::cout << p->valore << fine << massimo;
        nodo *dopo = p->dopo;
        delete p;
        p = dopo;
    }
    comando_console("pause");
    return 0;
}
""", {"funzioni": {"main": ["fine", "p", "dopo"]},
      "globali": ["primo", "massimo", "vuoto", "voti"],
      "pause": [{"oggetti": {"fine": "-1", "primo": "0 (puntatore nullo)",
                             "massimo": "2147483647", "vuoto": "0 (puntatore nullo)",
                             "blocco 1": "reso con delete alla riga 25 (preso con new alla "
                                         "riga 21)"}}]}),

    ("namespace", """namespace scuola {
int iscritti = 3;
void aggiungi(int *quanti)
{
    *quanti += 1;
    comando_console("pause");
}
namespace classe {
int banchi = 20;
}
}
using namespace scuola;
int main()
{
    scuola::aggiungi(&scuola::iscritti);
    aggiungi(&classe::banchi);
    int *p = &iscritti;
    std::cout << *p << std::endl;
    return 0;
}
""", {"funzioni": {"scuola::aggiungi": ["quanti"], "main": ["p"]},
      "globali": ["scuola::iscritti", "scuola::classe::banchi"], "percorsi": ["*quanti", "*p"],
      "pause": [{"righe": [7, 8, 17],
                 "oggetti": {"scuola::iscritti": "4", "p": "non ancora dichiarata (riga 19)"},
                 "cammini": ["*quanti: quanti (scuola::aggiungi) \u2192 scuola::iscritti = 4"]},
                {"righe": [7, 8, 18], "oggetti": {"scuola::classe::banchi": "21"},
                 "cammini": ["*quanti: quanti (scuola::aggiungi) \u2192 "
                             "scuola::classe::banchi = 21"]}]}),

    ("static_locale", """int conta()
{
    static int chiamate = 0;
    int prima = chiamate;
    chiamate++;
    return prima;
}
int main()
{
    conta();
    conta();
    std::cout << conta() << std::endl;
    comando_console("pause");
    return 0;
}
""", {"funzioni": {"conta": ["prima"], "main": []}, "globali": ["chiamate"],
      "pause": [{"oggetti": {"chiamate (static in conta)": "3"}}]}),

    ("legami_strutturati", """#include <utility>
struct punto {
    int x, y;
};
int main()
{
    auto [a, b] = std::pair<int, int>(1, 2);
    punto q{3, 4};
    auto &[x, y] = q;
    x = 5;
    std::cout << a << b << y << q.x << std::endl;
    comando_console("pause");
    return 0;
}
""", {"funzioni": {"main": ["a", "b", "q", "x", "y"]},
      "pause": [{"oggetti": {"a": "1", "b": "2", "q": "{x: 5, y: 4}", "x": "5", "y": "4"}}]}),

    ("metodi_e_this", """class conto {
  public:
    conto(int iniziale) : saldo(iniziale) {}
    void versa(int quanto)
    {
        saldo += quanto;
        comando_console("pause");
    }
    int leggi() const { return saldo; }
    static int banche() { return 1; }
    conto &operator+=(int quanto)
    {
        versa(quanto);
        return *this;
    }

  private:
    int saldo;
};
int main()
{
    conto c(10);
    c += 5;
    std::cout << c.leggi() << conto::banche() << std::endl;
    return 0;
}
""", {"funzioni": {"conto::conto": ["this", "iniziale"], "conto::versa": ["this", "quanto"],
                   "conto::leggi": ["this"], "conto::banche": [],
                   "conto::operator+=": ["this", "quanto"], "main": ["c"]},
      "pause": [{"oggetti": {"c": "{saldo: 15}",
                             "this (conto::versa)": NON_VISTO + " (l'indirizzo di c)",
                             "this (conto::operator+=)": NON_VISTO + " (l'indirizzo di c)"}}]}),

    ("lambda", """int main()
{
    int base = 2;
    auto per = [base](int v) { return base * v; };
    auto somma = [](int a, int b) {
        comando_console("pause");
        return a + b;
    };
    std::cout << per(3) << somma(1, 2) << std::endl;
    return 0;
}
""", {"funzioni": {"main": ["base", "per", "somma"], "lambda della riga 6": ["v"],
                   "lambda della riga 7": ["a", "b"]},
      "tipi": {"per": "(lambda della riga 6)"},
      "pause": [{"oggetti": {"base": "2", "a (lambda della riga 7)": "1",
                             "b (lambda della riga 7)": "2"}}]}),

    ("modello_di_funzione", """template <typename T> T massimo(T a, T b)
{
    return a > b ? a : b;
}
template <typename T> void scambia(T *a, T *b)
{
    T t = *a;
    *a = *b;
    *b = t;
}
int main()
{
    int x = 1, y = 2;
    scambia(&x, &y);
    double d = massimo(1.5, 2.5);
    std::cout << massimo(x, y) << d << std::endl;
    comando_console("pause");
    return 0;
}
""", {"funzioni": {"massimo": ["a", "b"], "scambia": ["a", "b", "t"], "main": ["x", "y", "d"]},
      "percorsi": ["*a", "*b"]}),

    ("gia_disegnati", """#define DOPPIO(x) (2 * (x))
int totale = 0;
struct frazione {
    int num, den;
    frazione operator*(const frazione &altra) const { return {num * altra.num, den * altra.den}; }
};
void azzera(int *&p)
{
    p = nullptr;
}
int main()
{
    int n = 2, *p = &n;
    switch (n) {
    case 2:
        totale += 2;
    case 1:
        totale += DOPPIO(1);
        break;
    default:
        goto fine;
    }
    {
        frazione a{1, 2}, b{3, 4};
        frazione c = a * b;
        std::cout << c.num << "/" << c.den << std::endl;
    }
fine:
    std::cout << *p << std::endl;
    azzera(p);
    comando_console("pause");
    return 0;
}
""", {"funzioni": {"frazione::operator*": ["this", "altra"], "azzera": ["p"],
                   "main": ["n", "p", "a", "b", "c"]},
      "globali": ["totale"], "percorsi": ["*p"]}),

    ("percorsi", """struct alunno {
    int voto;
    alunno *compagno;
};
int somma(const int *v, int n)
{
    if (n == 0) {
        comando_console("pause");
        return 0;
    }
    return v[0] + somma(v + 1, n - 1);
}
int main()
{
    alunno carla{8, nullptr};
    alunno bruno{7, &carla};
    alunno *ps = &bruno;
    ps->voto = 6;
    (*ps).voto = 5;
    std::cout << ps->compagno->voto << std::endl;
    int a = 1, b = 2;
    int *tre[2] = {&a, &b};
    *tre[1] = 20;
    int **pp = &tre[0];
    **pp = 10;
    int voti[3] = {6, 7, 8};
    std::cout << somma(voti, 3) << voti[2] << std::endl;
    return 0;
}
""", {"funzioni": {"somma": ["v", "n"],
                   "main": ["carla", "bruno", "ps", "a", "b", "tre", "pp", "voti"]},
      "passi": {"ps->voto": [{"via": 0}, {"campo": "voto"}],
                "(*ps).voto": [{"via": 0}, {"campo": "voto"}],
                "ps->compagno->voto": [{"via": 0}, {"campo": "compagno"}, {"via": 1},
                                       {"campo": "voto"}],
                "*tre[1]": [{"indice": 1}, {"via": 0}],
                "**pp": [{"via": 0}, {"via": 1}],
                "v[0]": [{"via": 0, "piu": 0}],
                "voti[2]": [{"indice": 2}]},
      # Alla pausa (n == 0) v[0] l'ha letto per ultima la chiamata 3.
      "pause": [{"oggetti": {"v (somma, chiamata 4)": NON_VISTO + " (dopo la fine di voti)"},
                 "cammini": ["v[0]: v (somma, chiamata 3) \u2192 voti[2] = 8",
                             "ps->compagno->voto: ps \u2192 bruno.compagno \u2192 "
                             "carla.voto = 8",
                             "*tre[1]: tre[1] \u2192 b = 20",
                             "(*ps).voto: ps \u2192 bruno.voto = 5",
                             "**pp: pp \u2192 tre[0] \u2192 a = 10"]}]}),

    # Si ferma dentro una funzione: la fotografia di quel momento ha ancora
    # le chiamate (con Emscripten più nuovi serviva stackRestore).
    ("fermata_in_funzione", """#include <cstddef>
struct nodo {
    int valore;
    nodo *prossimo;
};
void stampa_primo(const nodo *testa)
{
    std::cout << testa->valore << std::endl;
}
int main()
{
    nodo *lista = NULL;
    stampa_primo(lista);
    comando_console("pause");
    return 0;
}
""", {"funzioni": {"stampa_primo": ["testa"], "main": ["lista"]},
      "fine": {"tipo": "fermata", "riga": 10,
               "motivo": "«testa->valore» usa un campo attraverso testa, che è nullo (errore di "
                         "segmentazione)"},
      "pause": [{"oggetti": {"lista": "0 (puntatore nullo)",
                             "testa (stampa_primo)": "0 (puntatore nullo)"},
                 "cammini": ["testa->valore: testa (stampa_primo) \u2192 nullo"]}]}),

    # Le macro di un insegnante con parole comuni non toccano la copia.
    ("macro_con_parole_comuni", """#define posti 30
#define scritta "prenotato"
#define n 2
#define primo 1
struct sala {
    int liberi;
};
int main()
{
    sala s{posti};
    int occupati;
    std::cin >> occupati;
    s.liberi -= occupati * n + primo;
    std::cout << scritta << s.liberi << std::endl;
    comando_console("pause");
    return 0;
}
""", {"funzioni": {"main": ["s", "occupati"]}, "righe": ["3"],
      "pause": [{"oggetti": {"s": "{liberi: 23}", "occupati": "3"}}]}),

    # Le funzioni di un'intestazione dell'insegnante hanno la loro chiamata;
    # le sue righe stanno sotto la lezione (9 righe, poi "// accanto.h").
    # Lo heap usato male: la pagina si ferma dove il programma nel
    # terminale abortisce, con la riga e il perché; un blocco di una libreria
    # (strdup) si rende come sempre.
    ("doppio_delete", """#include <cstdlib>
#include <cstring>
int main()
{
    char *copia = strdup("ciao");
    free(copia);
    int *p = new int(5);
    delete p;
    std::cout << "reso" << std::endl;
    delete p;
    std::cout << "mai" << std::endl;
    return 0;
}
""", {"funzioni": {"main": ["copia", "p"]},
      "fine": {"tipo": "fermata", "riga": 12,
               "motivo": "il blocco 1 è già stato reso alla riga 10: un blocco si rende una "
                         "volta sola"},
      "pause": [{"oggetti": {"blocco 1": "reso con delete alla riga 10 (preso con new alla "
                                         "riga 9)"}}]}),
    # Un blocco reso e uno nuovo allo stesso indirizzo: p resta pendente
    # sul primo, q raggiunge il secondo; r, reso e ridato, il terzo.
    ("blocco_riusato", """int main()
{
    int *p = new int(5);
    delete p;
    int *q = new int(7);
    std::cout << (p == q ? "stesso indirizzo" : "un altro") << std::endl;
    int *r = new int(1);
    delete r;
    r = new int(2);
    std::cout << *r << std::endl;
    comando_console("pause");
    delete q;
    delete r;
    return 0;
}
""", {"funzioni": {"main": ["p", "q", "r"]},
      "pause": [{"oggetti": {
          "p": NON_VISTO + (" (pendente: blocco 1, reso alla riga 6; adesso l'indirizzo è "
                            "del blocco 2)"),
          "q": NON_VISTO + " (l'indirizzo di blocco 2)",
          "r": NON_VISTO + " (l'indirizzo di blocco 4)",
          "blocco 1": "reso con delete alla riga 6 (preso con new alla riga 5)",
          "blocco 2": "7 (preso con new alla riga 7; la lezione lo raggiunge con *q)",
          "blocco 3": "reso con delete alla riga 10 (preso con new alla riga 9)",
          "blocco 4": "2 (preso con new alla riga 11; la lezione lo raggiunge con *r)"}}]}),
    # Un indice attraverso un puntatore nullo: l'istruzione e il puntatore,
    # come li ha scritti la lezione.
    ("indice_nullo", """int main()
{
    int *voti = nullptr;
    int **pp = &voti;
    std::cout << "prima" << std::endl;
    (*pp)[2] = 7;
    return 0;
}
""", {"funzioni": {"main": ["voti", "pp"]},
      "fine": {"tipo": "fermata", "riga": 8,
               "motivo": "«(*pp)[2] = 7» usa *pp, che è nullo (errore di segmentazione)"},
      "pause": [{"oggetti": {"voti": "0 (puntatore nullo)"}}]}),
    # Oltre la fine di un blocco dello heap: nel terminale "free(): invalid
    # next size" al delete[], o niente; la pagina si ferma alla scrittura.
    ("fuori_dal_blocco", """int main()
{
    int *voti = new int[3];
    for (int i = 0; i <= 3; i++)
        voti[i] = 6 + i;
    std::cout << "mai" << std::endl;
    delete[] voti;
    return 0;
}
""", {"funzioni": {"main": ["voti", "i"]},
      "fine": {"tipo": "fermata", "riga": 7,
               "motivo": "voti[3] scrive fuori dal blocco 1, che ha 3 elementi (da voti[0] a "
                         "voti[2])"},
      "pause": [{"oggetti": {"blocco 1": "{6, 7, 8} (preso con new[] alla riga 5; la lezione "
                                         "lo raggiunge con *voti)"}}]}),
    # Una divisione per zero in una funzione: l'istruzione e il divisore;
    # una fra double no (vale inf, come nel terminale).
    ("divisione_in_funzione", """int media(int somma, int quanti)
{
    double d = 1.0 / (quanti - quanti);
    std::cout << (d > 1 ? "inf" : "?") << std::endl;
    return somma / quanti;
}
int main()
{
    int n = 0;
    std::cout << media(10, n) << std::endl;
    return 0;
}
""", {"funzioni": {"media": ["somma", "quanti", "d"], "main": ["n"]},
      "fine": {"tipo": "fermata", "riga": 7,
               "motivo": "«return somma / quanti» divide per quanti, che vale 0 (una divisione "
                         "intera per zero)"},
      "pause": [{"oggetti": {"quanti (media)": "0"}}]}),
    # system("PAUSE") e system("cls") come in Dev-C++: la pausa e la
    # pulizia della console; un altro comando, nella pagina, la ferma lì.
    ("system_come_in_dev_cpp", """#include <cstdlib>
int main()
{
    int x = 5;
    system("CLS");
    std::cout << x << std::endl;
    system("PAUSE");
    system("dir");
    return 0;
}
""", {"funzioni": {"main": ["x"]},
      "fine": {"tipo": "fermata", "riga": 10,
               "motivo": 'system("dir") nella pagina non si può fare: qui nessuno esegue '
                         'comandi (system("pause") e system("cls") sì, come comando_console)'},
      "pause": [{"oggetti": {"x": "5"}, "righe": [6, 7, 8, 9]}, {"oggetti": {"x": "5"}}]}),
    # L'ultima riga senza a capo (printf, cout senza endl), alla fine di
    # main e dopo exit(): nel terminale si vede, e nella pagina anche.
    ("senza_a_capo_alla_fine", """#include <cstdio>
int main()
{
    int x = 10;
    int *p = &x;
    comando_console("pause");
    printf("%i", *p);
    return 0;
}
""", {"funzioni": {"main": ["x", "p"]}, "testo": "10", "pause": [{"oggetti": {"x": "10"}}]}),
    ("senza_a_capo_con_exit", """#include <cstdlib>
int main()
{
    int x = 7;
    comando_console("pause");
    std::cout << "x = " << x;
    exit(0);
}
""", {"funzioni": {"main": ["x"]}, "testo": "x = 7", "pause": [{"oggetti": {"x": "7"}}]}),
    # La memoria dello heap che nessuno ha scritto non ha un valore: new[]
    # senza inizializzatore, malloc, un campo di un new nodo, la parte nuova
    # di realloc; quella scritta dalla lezione o dalla libreria (memset,
    # strcpy, new int[2]()) sì.
    ("heap_non_scritto", """#include <cstdlib>
#include <cstring>
struct nodo {
    int valore;
    nodo *prossimo;
};
int main()
{
    int *v = new int[4];
    v[1] = 7;
    int *m = (int *)malloc(3 * sizeof(int));
    memset(m, 0, sizeof(int));
    int *z = new int[2]();
    nodo *n = new nodo;
    n->valore = 5;
    char *s = (char *)malloc(8);
    strcpy(s, "ciao");
    comando_console("pause");
    m[1] = 1;
    m = (int *)realloc(m, 4 * sizeof(int));
    comando_console("pause");
    return 0;
}
""", {"funzioni": {"main": ["v", "m", "z", "n", "s"]},
      "pause": [{"oggetti": {
          "blocco 1": "{non inizializzata, 7, non inizializzata, non inizializzata} (preso con "
                      "new[] alla riga 11; la lezione lo raggiunge con *v)",
          "blocco 2": "{0, non inizializzata, non inizializzata} (preso con malloc alla riga "
                      "13; la lezione lo raggiunge con *m)",
          "blocco 3": "{0, 0} (preso con new[] alla riga 15; la lezione lo raggiunge con *z)",
          "blocco 4": "{valore: 5, prossimo: non inizializzata} (preso con new alla riga 16; "
                      "la lezione lo raggiunge con *n)",
          "blocco 5": '"ciao\\0" (preso con malloc alla riga 18; la lezione lo raggiunge '
                      'con *s)'}},
                {"oggetti": {
                    "blocco 6": "{0, 1, non inizializzata, non inizializzata} (preso con "
                                "realloc alla riga 22; la lezione lo raggiunge con *m)"}}]}),
    # Una scrittura attraverso un puntatore reso guasta lo heap della
    # lezione, non la vista: la memoria dopo si disegna ancora.
    ("scrittura_pendente", """int main()
{
    int *p = new int(5);
    delete p;
    *p = 7;
    int *q = new int(3);
    int conto = 2;
    comando_console("pause");
    delete q;
    return 0;
}
""", {"funzioni": {"main": ["p", "q", "conto"]},
      "pause": [{"oggetti": {
          "conto": "2",
          "blocco 2": "3 (preso con new alla riga 8; la lezione lo raggiunge con *q)"}}]}),
    # Un'eccezione mai presa dice il suo tipo e il suo messaggio, con la
    # memoria di quando è stata lanciata (resto, in preleva); prima una
    # presa, che non ferma niente.
    ("eccezione_con_messaggio", """#include <stdexcept>
void preleva(int *saldo, int quanto)
{
    int resto = *saldo - quanto;
    if (resto < 0)
        throw std::runtime_error("saldo insufficiente");
    *saldo = resto;
}
int main()
{
    int saldo = 10;
    try {
        preleva(&saldo, 20);
    } catch (const std::exception &e) {
        std::cout << e.what() << std::endl;
    }
    preleva(&saldo, 4);
    preleva(&saldo, 30);
    return 0;
}
""", {"funzioni": {"preleva": ["saldo", "quanto", "resto"], "main": ["saldo"]},
      "fine": {"tipo": "fermata", "riga": 8,
               "motivo": "un'eccezione std::runtime_error lanciata (throw) e mai presa "
                         "(catch), con il messaggio «saldo insufficiente»"},
      "pause": [{"oggetti": {"resto (preleva)": "-24", "quanto (preleva)": "30",
                             "saldo": "6"}}]}),
    # Il tipo di un'eccezione della lezione; una della libreria (at) presa;
    # throw; la rilancia, dalla sua riga.
    ("eccezione_rilanciata", """#include <stdexcept>
#include <vector>
struct conto_chiuso {
    int numero;
};
int main()
{
    std::vector<int> v = {1, 2};
    try {
        std::cout << v.at(5) << std::endl;
    } catch (const std::out_of_range &e) {
        std::cout << "fuori" << std::endl;
    }
    try {
        throw conto_chiuso{3};
    } catch (...) {
        std::cout << "presa" << std::endl;
        throw;
    }
}
""", {"funzioni": {"main": ["v"]},
      "fine": {"tipo": "fermata", "riga": 20,
               "motivo": "un'eccezione conto_chiuso lanciata (throw) e mai presa (catch)"},
      "pause": [{}]}),
    ("terminate", """#include <exception>
int main()
{
    int n = 1;
    std::cout << n << std::endl;
    std::terminate();
}
""", {"funzioni": {"main": ["n"]},
      "fine": {"tipo": "fermata", "riga": 8, "motivo": "ha chiamato std::terminate()"},
      "pause": [{"oggetti": {"n": "1"}}]}),
    # Oltre la fine di un array: nel terminale "stack smashing detected"
    # all'uscita da main, o niente; la pagina si ferma alla scrittura.
    ("fuori_dall_array", """int main()
{
    int voti[3] = {6, 7, 8};
    voti[2] = 9;
    std::cin >> voti[1];
    for (int i = 0; i <= 3; i++)
        voti[i] += 1;
    std::cout << voti[0] << std::endl;
    return 0;
}
""", {"funzioni": {"main": ["voti", "i"]}, "righe": ["5"],
      "fine": {"tipo": "fermata", "riga": 9,
               "motivo": "voti[3] scrive fuori dall'array voti, che ha 3 elementi (da voti[0] "
                         "a voti[2])"},
      "pause": [{"oggetti": {"voti": "{7, 6, 10}", "i": "3"}}]}),
    # scanf e getchar leggono dal terminale della pagina, come al terminale.
    ("scanf", """#include <cstdio>
int main()
{
    int n = -1;
    std::printf("scrivi un numero: ");
    if (std::scanf("%d", &n) == 1)
        std::printf("hai scritto %d\\n", n);
    return 0;
}
""", {"funzioni": {"main": ["n"]}, "righe": ["4"], "testo": "hai scritto 4\n", "pause": []}),
    ("getchar_come_pausa", """int main()
{
    std::cout << "premi Invio" << std::endl;
    getchar();
    return 0;
}
""", {"funzioni": {"main": []}, "righe": [""], "pause": []}),
    # Le lezioni in C: malloc senza cast, scanf con due valori su due
    # righe, una struct col campo new (in C++ una parola riservata), un
    # int in un enum, void main.
    ("c_vettore", """struct nodo {
    int valore;
    struct nodo *new;
};
enum colore { ROSSO, VERDE };
void main()
{
    int n = 0, k = 0;
    printf("Quanti numeri e quale? ");
    if (scanf("%d %d", &n, &k) != 2 || n <= 0)
        n = 3;
    int *v = malloc(n * sizeof *v);
    for (int i = 0; i < n; i++)
        v[i] = i * k;
    struct nodo *testa = malloc(sizeof *testa);
    testa->valore = v[n - 1];
    testa->new = NULL;
    enum colore c = 1;
    printf("ultimo: %d %d", testa->valore, c);
    system("pause");
    free(testa);
    free(v);
}
""", {"c": True, "funzioni": {"main": ["n", "k", "v", "i", "testa", "c"]},
      "percorsi": ["*v", "testa->valore", "testa->new"],
      "righe": ["4", "2"],
      "pause": [{"righe": [13, 22],
                 "oggetti": {"n": "4", "k": "2", "c": "1",
                             "blocco 1": "{0, 2, 4, 6} (preso con malloc alla riga 15; la lezione "
                                         "lo raggiunge con *v)",
                             "blocco 2": "{{valore: 6, new: 0 (puntatore nullo)}} (preso con "
                                         "malloc alla riga 18; la lezione lo raggiunge con "
                                         "*testa)"}}]}),
    # getchar come pausa, fgets e un guasto in C.
    ("c_righe", """int main(void)
{
    char nome[20];
    int *p = NULL;
    printf("Come ti chiami? ");
    fgets(nome, sizeof nome, stdin);
    printf("Ciao %s", nome);
    getchar();
    return *p;
}
""", {"c": True, "funzioni": {"main": ["nome", "p"]}, "righe": ["Ada", ""],
      "fine": {"tipo": "fermata", "riga": 12,
               "motivo": "«return *p» legge attraverso p, che è nullo (errore di "
                         "segmentazione)"},
      "testo": "Ciao Ada\n", "pause": [{"oggetti": {"nome": '"Ada\\n\\0"'}}]}),
    ("free_di_variabile", """#include <cstdlib>
int main()
{
    int variabile = 5;
    int *p = &variabile;
    free(p);
    std::cout << variabile << std::endl;
    return 0;
}
""", {"funzioni": {"main": ["variabile", "p"]},
      "fine": {"tipo": "fermata", "riga": 8,
               "motivo": "l'indirizzo reso è quello di una variabile, non di un blocco preso "
                         "con new o malloc"},
      "pause": [{"oggetti": {"variabile": "5"}}]}),
    ("free_a_meta", """#include <cstdlib>
int main()
{
    int *v = static_cast<int *>(malloc(4 * sizeof(int)));
    free(v + 1);
    return 0;
}
""", {"funzioni": {"main": ["v"]},
      "fine": {"tipo": "fermata", "riga": 7,
               "motivo": "l'indirizzo reso è dentro il blocco 1, non al suo inizio: si rende "
                         "solo l'indirizzo che new o malloc hanno dato"},
      "pause": [{}]}),

    ("intestazione_accanto", """#include "accanto.h"
int main()
{
    int n = 4;
    mostra(&n);
    return 0;
}
""", {"funzioni": {"mostra": ["p"], "main": ["n"]}, "percorsi": ["*p"],
      "accanto.h": "#include <iostream>\n#include \"console.h\"\ninline void mostra(const int *p)\n"
                   "{\n    std::cout << *p << std::endl;\n    comando_console(\"pause\");\n}\n",
      "intestazioni": [{"nome": "accanto.h", "prima": 10}],
      "pause": [{"righe": [6, 7, 15, 16],
                 "oggetti": {"n": "4", "p (mostra)": NON_VISTO + " (l'indirizzo di n)"},
                 "cammini": ["*p: p (mostra) \u2192 n = 4"]}]}),
    # Un guasto in un'intestazione: la riga è quella che la pagina mostra.
    # Il titolo della pagina senza far girare la lezione: quel che scrive
    # prima della prima pausa con sole stringhe, anche da una sua funzione;
    # con una variabile no (lo si legge facendola girare).
    ("titolo_scritto", """#include <cstdio>
void intestazione()
{
    comando_console("cls");
    std::cout << "\\n\\t  Istituto \\"Corvandi\\"\\t4 INF " "serale" << '\\n';
    printf("perché 100%% puntatori\\n");
}
int main()
{
    int *p = NULL;
    intestazione();
    puts("seconda riga");
    comando_console("pause");
    return 0;
}
""", {"funzioni": {"intestazione": [], "main": ["p"]},
      "titolo": "Istituto \"Corvandi\" 4 INF serale — perché 100% puntatori"}),
    ("titolo_da_variabile", """int main()
{
    int classe = 4;
    std::cout << "classe " << classe << "\\n";
    comando_console("pause");
    return 0;
}
""", {"funzioni": {"main": ["classe"]}, "titolo": None}),
    ("guasto_in_intestazione", """#include "primo.h"
int main()
{
    nodo *lista = nullptr;
    std::cout << primo(lista) << std::endl;
    return 0;
}
""", {"funzioni": {"primo": ["testa"], "main": ["lista"]},
      "primo.h": "struct nodo {\n    int valore;\n    nodo *prossimo;\n};\n"
                 "inline int primo(const nodo *testa)\n{\n    return testa->valore;\n}\n",
      "intestazioni": [{"nome": "primo.h", "prima": 10}],
      "fine": {"tipo": "fermata", "riga": 17,
               "motivo": "«return testa->valore» usa un campo attraverso testa, che è nullo "
                         "(errore di segmentazione)"},
      "pause": [{"oggetti": {"lista": "0 (puntatore nullo)",
                             "testa (primo)": "0 (puntatore nullo)"}}]}),
]


def lettore_dir(argomenti):
    return os.path.join(argomenti.sorgenti, "lettore")


def controlla(nome, dati, attesi):
    """Le differenze tra quel che il lettore ha detto e la tabella."""
    errori = []
    funzioni = {f["nome"]: [v["nome"] for v in f["variabili"]] for f in dati["funzioni"]}
    for funzione, variabili in attesi.get("funzioni", {}).items():
        if funzione not in funzioni:
            errori.append(f"manca la funzione {funzione} (ci sono {sorted(funzioni)})")
        elif funzioni[funzione] != variabili:
            errori.append(f"{funzione}: variabili {funzioni[funzione]}, attese {variabili}")
    globali = [g["nome"] for g in dati["globali"]]
    if globali != attesi.get("globali", []):
        errori.append(f"globali {globali}, attese {attesi.get('globali', [])}")
    percorsi = [d["testo"] for d in dati["dereferenziazioni"]]
    for p in attesi.get("percorsi", []):
        if p not in percorsi:
            errori.append(f"manca il percorso {p} (ci sono {percorsi})")
    # I passi di un percorso; i numeri delle vie contano dalla prima del
    # percorso, come nella tabella.
    for testo, attesi_passi in attesi.get("passi", {}).items():
        trovati = [d for d in dati["dereferenziazioni"] if d["testo"] == testo]
        if not trovati:
            errori.append(f"manca il percorso {testo} (ci sono {percorsi})")
            continue
        prima = min(trovati[0]["vie"], default=0)
        passi = [{k: (v - prima if k == "via" else v) for k, v in p.items()}
                 for p in trovati[0].get("passi", [])]
        if passi != attesi_passi:
            errori.append(f"{testo}: passi {passi}, attesi {attesi_passi}")
    note = " ".join(n["testo"] for n in dati.get("note", []))
    for pezzo in attesi.get("note", []):
        if pezzo not in note:
            errori.append(f"nessuna nota dice «{pezzo}» (note: «{note}»)")
    if not attesi.get("note") and note:
        errori.append(f"una nota che non ci dovrebbe essere: «{note}»")
    intestazioni = [{"nome": h["nome"], "prima": h["prima"]} for h in dati.get("intestazioni", [])]
    if intestazioni != attesi.get("intestazioni", []):
        errori.append(f"intestazioni {intestazioni}, attese {attesi.get('intestazioni', [])}")
    tipi = {v["nome"]: v["tipo"] for f in dati["funzioni"] for v in f["variabili"]}
    for variabile, tipo in attesi.get("tipi", {}).items():
        if tipi.get(variabile) != tipo:
            errori.append(f"{variabile}: tipo {tipi.get(variabile)!r}, atteso {tipo!r}")
    # Niente della macchina che compila nella pagina degli studenti.
    if os.sep + "lettore" + os.sep in json.dumps(dati):
        errori.append("i dati per la pagina hanno un percorso della macchina")
    return [f"{nome}: {e}" for e in errori]


def file_del_caso(cartella, nome, testo, attesi):
    """La lezione di un caso, in C o in C++."""
    lezione = os.path.join(cartella, nome + (".c" if attesi.get("c") else ".cpp"))
    with open(lezione, "w", encoding="utf-8") as file:
        file.write((INTESTAZIONE_C if attesi.get("c") else INTESTAZIONE) + testo)
    return lezione


def un_caso(argomenti, caso):
    nome, testo, attesi = caso
    cartella = os.path.join(argomenti.cartella, "lettore", nome)
    os.makedirs(cartella, exist_ok=True)
    lezione = file_del_caso(cartella, "lezione", testo, attesi)
    for chiave, contenuto in attesi.items():
        if chiave.endswith(".h"):
            with open(os.path.join(cartella, chiave), "w", encoding="utf-8") as file:
                file.write(contenuto)
    src = os.path.join(argomenti.sorgenti, "src")
    # Prima di tutto la lezione com'è: se non si compila, è la tabella a
    # essere sbagliata.
    lingua = ["-x", "c", "-std=gnu17"] if attesi.get("c") else ["-std=c++17"]
    originale = subprocess.run([argomenti.compilatore, *lingua, "-fsyntax-only", "-I", src,
                                lezione], capture_output=True, text=True, check=False)
    if originale.returncode != 0:
        return [f"{nome}: la lezione stessa non si compila:\n{originale.stderr}"]
    copia = os.path.join(cartella, "annotata.cpp")
    dati = os.path.join(cartella, "main.json")
    letta = subprocess.run([sys.executable, os.path.join(argomenti.sorgenti, "lettore",
                                                         "strumenta_lezione.py"),
                            argomenti.compilatore, lezione, src, copia, dati],
                           capture_output=True, text=True, check=False)
    if letta.returncode != 0:
        return [f"{nome}: il lettore si è fermato:\n{letta.stderr}"]
    with open(dati, encoding="utf-8") as file:
        errori = controlla(nome, json.load(file), attesi)
    errori += titolo_letto(argomenti, nome, lezione, cartella, attesi)
    compilata = subprocess.run([argomenti.compilatore, "-std=c++17", "-fsyntax-only",
                                "-Wall", "-Wextra", "-I", src, "-I", lettore_dir(argomenti),
                                "-iquote", cartella, copia],
                               capture_output=True, text=True, check=False)
    if compilata.returncode != 0:
        errori.append(f"{nome}: la copia annotata non si compila:\n{compilata.stderr}")
    return errori


def titolo_letto(argomenti, nome, lezione, cartella, attesi):
    """Il titolo che il lettore sa senza farla girare è quello che si legge
    facendola girare (cmake/titolo_lezione.cmake, col compilatore di qui)."""
    letto = os.path.join(cartella, "titolo_letto.txt")
    titolo = None
    if os.path.exists(letto):
        with open(letto, encoding="utf-8") as file:
            titolo = file.read()
    errori = []
    if "titolo" in attesi and titolo != attesi["titolo"]:
        errori.append(f"{nome}: titolo letto {titolo!r}, atteso {attesi['titolo']!r}")
    if titolo is None:
        return errori

    def della_pagina(*opzioni):
        girata = os.path.join(cartella, "girata" + str(len(opzioni)))
        subprocess.run(["cmake", "-DCOMPILATORE=" + (shutil.which("c++") or "g++"),
                        "-DLEZIONE=" + lezione, "-DSORGENTI=" + argomenti.sorgenti,
                        "-DCARTELLA=" + girata, "-DPROGRAMMA=" + nome, *opzioni, "-P",
                        os.path.join(argomenti.sorgenti, "cmake", "titolo_lezione.cmake")],
                       check=True, capture_output=True)
        with open(os.path.join(girata, "titolo.txt"), encoding="utf-8") as file:
            return file.read()
    dal_lettore, facendola_girare = della_pagina("-DLETTO=" + letto), della_pagina()
    if dal_lettore != facendola_girare:
        errori.append(f"{nome}: titolo letto {dal_lettore!r}, facendola girare "
                      f"{facendola_girare!r}")
    return errori


def rete_di_sicurezza(argomenti):
    """Un costrutto che il lettore non sa leggere (qui finto: il lettore si
    ferma dentro la funzione rotta) non ferma la pagina: quella funzione si
    compila com'era, le altre annotate, e una nota dice quale e perché."""
    sys.path.insert(0, lettore_dir(argomenti))
    import strumenta_lezione as lettore
    cartella = os.path.join(argomenti.cartella, "lettore", "rete")
    os.makedirs(cartella, exist_ok=True)
    lezione = os.path.join(cartella, "lezione.cpp")
    with open(lezione, "w", encoding="utf-8") as file:
        file.write(INTESTAZIONE + "int rotta(int *p)\n{\n    return *p + 1;\n}\n"
                   "int main()\n{\n    int n = 1;\n    std::cout << rotta(&n) << std::endl;\n"
                   "    comando_console(\"pause\");\n    return 0;\n}\n")
    src = os.path.join(argomenti.sorgenti, "src")
    copia, dati = os.path.join(cartella, "annotata.cpp"), os.path.join(cartella, "main.json")
    originale = lettore.strumentatore.cerca

    def cerca_che_si_ferma(self, nodo, percorsi=True):
        if self.f is not None and self.f.nome == "rotta":
            raise KeyError("offset")
        return originale(self, nodo, percorsi)
    lettore.strumentatore.cerca = cerca_che_si_ferma
    argv = sys.argv
    try:
        sys.argv = ["strumenta_lezione.py", argomenti.compilatore, lezione, src, copia, dati]
        lettore.main()
    finally:
        sys.argv = argv
        lettore.strumentatore.cerca = originale
    errori = []
    with open(dati, encoding="utf-8") as file:
        letti = json.load(file)
    if [f["nome"] for f in letti["funzioni"]] != ["main"]:
        errori.append(f"funzioni annotate {[f['nome'] for f in letti['funzioni']]}, attesa main")
    note = " ".join(n["testo"] for n in letti["note"])
    if "rotta" not in note or "non è disegnata" not in note:
        errori.append(f"la nota non dice che rotta non è disegnata: «{note}»")
    with open(copia, encoding="utf-8") as file:
        testo = file.read()
    corpo_rotta = testo[testo.index("int rotta"):testo.index("int main")]
    if "puntatori_" in corpo_rotta:
        errori.append(f"rotta è annotata a metà:\n{corpo_rotta}")
    compilata = subprocess.run([argomenti.compilatore, "-std=c++17", "-fsyntax-only", "-I", src,
                                "-I", lettore_dir(argomenti), copia],
                               capture_output=True, text=True, check=False)
    if compilata.returncode != 0:
        errori.append(f"la copia annotata non si compila:\n{compilata.stderr}")
    return [f"rete_di_sicurezza: {e}" for e in errori]


def le_pagine(argomenti):
    """Tutte le lezioni della tabella in una sola build della pagina (come
    la fa l'insegnante, con l'anteprima), e ognuna fatta girare in Node col
    Worker della pagina: a ogni pausa quel che la vista mostra, confrontato
    con la tabella."""
    radice = os.path.join(argomenti.cartella, "lettore", "unita")
    lezioni = os.path.join(radice, "lezioni")
    shutil.rmtree(lezioni, ignore_errors=True)
    os.makedirs(lezioni)
    for nome, testo, attesi in CASI:
        file_del_caso(lezioni, nome, testo, attesi)
        for chiave, contenuto in attesi.items():
            if chiave.endswith(".h"):
                with open(os.path.join(lezioni, chiave), "w", encoding="utf-8") as file:
                    file.write(contenuto)
    build = os.path.join(radice, "build")
    for comando in (["emcmake", "cmake", "-S", argomenti.sorgenti, "-B", build,
                     "-DBUILD_TESTING=OFF", "-DPUNTATORI_ANTEPRIMA=ON",
                     "-DPUNTATORI_CARTELLA_LEZIONI=" + lezioni],
                    ["cmake", "--build", build, "-j2"]):
        fatto = subprocess.run(comando, capture_output=True, text=True, check=False)
        if fatto.returncode != 0:
            return [f"la build delle pagine della tabella:\n{fatto.stdout[-4000:]}"
                    f"{fatto.stderr[-4000:]}"]
    web = os.path.join(argomenti.sorgenti, "web")
    errori = []
    for nome, _, attesi in CASI:
        if "pause" not in attesi:
            continue
        programma = "puntatori-" + nome.replace("_", "-")
        girata = subprocess.run(
            ["node", os.path.join(os.path.dirname(os.path.abspath(__file__)), "lettore_nodo.js"),
             os.path.join(build, programma + ".js"),
             os.path.join(build, "lezioni", programma, "main.json"),
             os.path.join(web, "lavoratore.js"), os.path.join(web, "modello.js"),
             *attesi.get("righe", [])], capture_output=True, text=True, check=False)
        try:
            esito = json.loads(girata.stdout)
        except ValueError:
            errori.append(f"{nome}: in Node non gira:\n{girata.stdout}{girata.stderr}")
            continue
        if esito["fine"] != attesi.get("fine", {"tipo": "fine", "stato": 0}):
            errori.append(f"{nome}: finisce così: {esito['fine']}")
        if not esito["testo"].endswith(attesi.get("testo", "")):
            errori.append(f"{nome}: il terminale finisce con {esito['testo'][-40:]!r}, "
                          f"non con {attesi['testo']!r}")
        if len(esito["pause"]) != len(attesi["pause"]):
            errori.append(f"{nome}: {len(esito['pause'])} pause, attese {len(attesi['pause'])}")
        for k, (vista, attesa) in enumerate(zip(esito["pause"], attesi["pause"]), 1):
            for oggetto, contenuto in attesa.get("oggetti", {}).items():
                if vista["oggetti"].get(oggetto) != contenuto:
                    errori.append(f"{nome}, pausa {k}: {oggetto} = "
                                  f"{vista['oggetti'].get(oggetto)!r}, atteso {contenuto!r} "
                                  f"(la vista mostra {vista['oggetti']})")
            # Le righe segnate: quelle scritte ci sono, anche in una funzione
            # dentro un namespace.
            mancano = sorted(set(attesa.get("righe", [])) - set(vista["eseguite"]))
            if mancano:
                errori.append(f"{nome}, pausa {k}: righe non segnate {mancano} "
                              f"(segnate {vista['eseguite']})")
            for cammino in attesa.get("cammini", []):
                if cammino not in vista["cammini"]:
                    errori.append(f"{nome}, pausa {k}: manca il percorso «{cammino}» "
                                  f"(ci sono {vista['cammini']})")
    return errori


def ripieghi(argomenti):
    """La compilazione di una lezione (cmake/compila_lezione.cmake), coi
    suoi due ripieghi: una copia annotata che non si compila, di una lezione
    che si compila, dà la pagina senza vista e una nota; una lezione che non
    si compila dà un programma che lo dice e il segno per la fine della
    build, con la riga e il primo messaggio del compilatore."""
    cartella = os.path.join(argomenti.cartella, "lettore", "ripieghi")
    shutil.rmtree(cartella, ignore_errors=True)
    os.makedirs(cartella)
    buona = os.path.join(cartella, "buona.cpp")
    with open(buona, "w", encoding="utf-8") as file:
        file.write("int main()\n{\n    return 0;\n}\n")
    rotta = os.path.join(cartella, "rotta.cpp")
    with open(rotta, "w", encoding="utf-8") as file:
        file.write("int main()\n{\n    int *p = 5;\n    return *p;\n}\n")
    annotata = os.path.join(cartella, "annotata.cpp")
    with open(annotata, "w", encoding="utf-8") as file:
        file.write("int main()\n{\n    return non_esiste;\n}\n")
    # La copia annotata si compila con un'intestazione precompilata (come la
    # fa cmake): i ripieghi, che compilano altri file, non la prendono. Questa
    # li romperebbe.
    intestazione = os.path.join(cartella, "precompilata.hxx")
    with open(intestazione, "w", encoding="utf-8") as file:
        file.write("#define puntatori_siti due nomi\n")
    subprocess.run([argomenti.compilatore, "-std=c++17", "-x", "c++-header", intestazione,
                    "-o", intestazione + ".pch"], check=True)
    con_intestazione = ["-Xclang", "-include-pch", "-Xclang", intestazione + ".pch",
                        "-Xclang", "-include", "-Xclang", intestazione]
    errori = []
    for nome, lezione, compilata, in_piu in (
            ("senza_vista", buona, annotata, []), ("rotta", rotta, annotata, []),
            ("senza_vista_precompilata", buona, annotata, con_intestazione),
            ("rotta_precompilata", rotta, annotata, con_intestazione)):
        dove = os.path.join(cartella, nome)
        os.makedirs(dove)
        segno, dati = os.path.join(dove, "rotta.txt"), os.path.join(dove, "main.json")
        oggetto = os.path.join(dove, "lezione.o")
        fatta = subprocess.run(
            ["cmake", f"-DLEZIONE={lezione}", f"-DCOMPILATA={compilata}", f"-DROTTA={segno}",
             f"-DDATI={dati}", "-P",
             os.path.join(argomenti.sorgenti, "cmake", "compila_lezione.cmake"), "--",
             argomenti.compilatore, "-std=c++17", "-I", os.path.join(argomenti.sorgenti, "src"),
             "-I", lettore_dir(argomenti), *in_piu, "-c", compilata, "-o", oggetto],
            capture_output=True, text=True, check=False)
        detto = fatta.stdout + fatta.stderr
        if fatta.returncode != 0 or not os.path.exists(oggetto):
            errori.append(f"{nome}: la compilazione fallisce (stato {fatta.returncode}):\n{detto}")
            continue
        if nome.startswith("senza_vista"):
            with open(dati, encoding="utf-8") as file:
                letti = json.load(file)
            if letti["funzioni"] or "non si compila" not in letti["note"][0]["testo"] or \
                    "non_esiste" not in letti["note"][0]["testo"]:
                errori.append(f"senza_vista: la tabella non lo dice: {letti}")
            if os.path.exists(segno) or "senza la vista" not in detto:
                errori.append(f"senza_vista: la build non lo dice, o la dice rotta:\n{detto}")
        else:
            riga = open(segno, encoding="utf-8").read() if os.path.exists(segno) else ""
            if f"{rotta}:3: la lezione non si compila. Il compilatore dice: " not in riga:
                errori.append(f"rotta: il segno non ha la riga e il messaggio: «{riga}»\n{detto}")
    return [f"ripieghi, {e}" for e in errori]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--compilatore", required=True)
    parser.add_argument("--sorgenti", required=True)
    parser.add_argument("--cartella", required=True)
    parser.add_argument("casi", nargs="*", help="solo questi casi")
    argomenti = parser.parse_args()
    casi = [c for c in CASI if not argomenti.casi or c[0] in argomenti.casi]
    with concurrent.futures.ThreadPoolExecutor(max_workers=2) as lavoratori:
        risultati = list(lavoratori.map(lambda c: un_caso(argomenti, c), casi))
    errori = [e for r in risultati for e in r]
    if not argomenti.casi:
        errori += rete_di_sicurezza(argomenti)
        errori += ripieghi(argomenti)
        errori += le_pagine(argomenti)
    for e in errori:
        print("ERRORE:", e)
    print(f"{len(casi)} lezioni lette, {len(errori)} errori.")
    sys.exit(1 if errori else 0)


if __name__ == "__main__":
    main()
