// Quali eventi della console di Windows sono un tasto, e quando. Per ogni
// caso un secondo filo mette gli eventi nella coda della console, ognuno al
// suo momento, mentre il filo principale fa una pausa dopo l'altra; dopo 300
// ms di quiete si contano le pause finite. Un tasto di chiusura (F24, F23) libera
// l'ultima pausa. Gira in una console vera (sotto Wine, in uno
// pseudo-terminale). I nomi dei casi sono senza accenti: la console li
// mostrerebbe nella sua codifica.
#include <cstdio>
#include <vector>

#include <windows.h>

#include "console.h"

namespace {

INPUT_RECORD tasto(WORD codice, bool giu, wchar_t carattere = 0, DWORD stato = 0)
{
    INPUT_RECORD evento{};
    evento.EventType = KEY_EVENT;
    evento.Event.KeyEvent.bKeyDown = giu ? TRUE : FALSE;
    evento.Event.KeyEvent.wRepeatCount = 1;
    evento.Event.KeyEvent.wVirtualKeyCode = codice;
    evento.Event.KeyEvent.uChar.UnicodeChar = carattere;
    evento.Event.KeyEvent.dwControlKeyState = stato;
    return evento;
}

INPUT_RECORD altro_evento(WORD tipo)
{
    INPUT_RECORD evento{};
    evento.EventType = tipo;
    return evento;
}

struct a_tempo {
    DWORD dopo_ms; // dall'evento prima
    INPUT_RECORD evento;
};

// Pressione e rilascio di una lettera, tanti millisecondi dopo l'evento prima.
void premi(std::vector<a_tempo> &eventi, DWORD dopo_ms, WORD codice, wchar_t carattere)
{
    eventi.push_back({dopo_ms, tasto(codice, true, carattere)});
    eventi.push_back({0, tasto(codice, false, carattere)});
}

struct caso {
    const char *nome;
    std::vector<a_tempo> eventi;
    LONG pause; // quante ne finiscono
};

// Condivisi tra i due fili.
const caso *in_corso = nullptr;
volatile LONG pause_finite = 0;
volatile LONG contate = 0;
volatile LONG basta = 0;

// Gli eventi allo stesso momento vanno nella coda insieme, come un
// incollato.
DWORD WINAPI metti_eventi(void *)
{
    const HANDLE ingresso = GetStdHandle(STD_INPUT_HANDLE);
    DWORD scritti;
    const std::vector<a_tempo> &eventi = in_corso->eventi;
    // La pausa comincia prima: quel che arriva prima della prima schermata,
    // o nei suoi primi 150 ms, non vale.
    Sleep(400);
    for (std::size_t i = 0; i < eventi.size();) {
        Sleep(eventi[i].dopo_ms);
        std::vector<INPUT_RECORD> insieme = {eventi[i++].evento};
        for (; i < eventi.size() && eventi[i].dopo_ms == 0; ++i)
            insieme.push_back(eventi[i].evento);
        WriteConsoleInputW(ingresso, insieme.data(), static_cast<DWORD>(insieme.size()), &scritti);
    }
    Sleep(300);
    InterlockedExchange(&contate, pause_finite);
    InterlockedExchange(&basta, 1);
    // Un tasto di chiusura diverso a ogni caso: lo stesso, a ritmo costante
    // da un caso all'altro, sarebbe una ripetizione lenta.
    static bool pari = false;
    pari = !pari;
    const WORD chiude = pari ? VK_F24 : VK_F23;
    const INPUT_RECORD chiusura[] = {tasto(chiude, true), tasto(chiude, false)};
    WriteConsoleInputW(ingresso, chiusura, 2, &scritti);
    return 0;
}

std::vector<a_tempo> raffica()
{
    std::vector<a_tempo> eventi;
    for (const char c : "ABC\rECHO")
        if (c)
            premi(eventi, 0, c == '\r' ? VK_RETURN : static_cast<WORD>(c), static_cast<wchar_t>(c));
    return eventi;
}

// Un tasto tenuto giù: pressioni ripetute a 35 ms, come le manda la tastiera,
// e un solo rilascio. primo_ritardo: dalla pressione alla prima ripetizione.
std::vector<a_tempo> tenuto(WORD codice, DWORD primo_ritardo, int ripetizioni)
{
    std::vector<a_tempo> eventi = {{0, tasto(codice, true, L'a')}};
    for (int i = 0; i < ripetizioni; ++i)
        eventi.push_back({i == 0 ? primo_ritardo : 35, tasto(codice, true, L'a')});
    eventi.push_back({35, tasto(codice, false, L'a')});
    return eventi;
}

// Un tasto tenuto giù visto da un terminale (la console di Wine, una console
// remota): pressione e rilascio ripetuti, 33 ms l'una dall'altra.
std::vector<a_tempo> tenuto_a_coppie(WORD codice, wchar_t carattere, DWORD primo_ritardo,
                                     int ripetizioni, DWORD periodo = 33)
{
    std::vector<a_tempo> eventi;
    premi(eventi, 0, codice, carattere);
    for (int i = 0; i < ripetizioni; ++i)
        premi(eventi, i == 0 ? primo_ritardo : periodo, codice, carattere);
    return eventi;
}

// Un incollato lungo, tutto insieme nella coda, poi un tasto di una persona.
std::vector<a_tempo> incollato_lungo(int caratteri)
{
    std::vector<a_tempo> eventi;
    for (int i = 0; i < caratteri; ++i) {
        const wchar_t c = static_cast<wchar_t>(i % 60 == 59 ? L'\r' : L'a' + i % 26);
        premi(eventi, 0, 0, c);
    }
    premi(eventi, 300, 'Z', L'z');
    return eventi;
}

// Il mouse che si muove (un evento ogni 8 ms) tra due tasti.
std::vector<a_tempo> mouse_tra_due_tasti()
{
    std::vector<a_tempo> eventi;
    premi(eventi, 0, 'A', L'a');
    for (int i = 0; i < 40; ++i)
        eventi.push_back({8, altro_evento(MOUSE_EVENT)});
    premi(eventi, 8, 'B', L'b');
    return eventi;
}

// Il mouse che si muove di continuo (un evento ogni 8 ms): una lettera, la
// stessa 500 ms dopo, un'altra 700 ms dopo ancora. Tre pressioni: gli
// eventi del mouse non nascondono che la prima è stata lasciata.
std::vector<a_tempo> lettere_col_mouse_che_si_muove()
{
    std::vector<a_tempo> eventi;
    premi(eventi, 0, 'X', L'x');
    for (int i = 1; i <= 200; ++i) {
        eventi.push_back({8, altro_evento(MOUSE_EVENT)});
        if (i == 62)
            premi(eventi, 0, 'X', L'x');
        if (i == 150)
            premi(eventi, 0, 'Y', L'y');
    }
    return eventi;
}

// Una lettera, un incollato di 2000 caratteri (con un Invio ogni 50), poi la
// stessa lettera 1,5 s dopo: tre pressioni.
std::vector<a_tempo> lettera_dopo_un_incollato()
{
    std::vector<a_tempo> eventi;
    premi(eventi, 0, 'X', L'x');
    for (int i = 0; i < 2000; ++i) {
        const bool invio = i % 50 == 49;
        premi(eventi, i == 0 ? 500 : 0, invio ? VK_RETURN : static_cast<WORD>('A' + i % 26),
              invio ? L'\r' : static_cast<wchar_t>(L'a' + i % 26));
    }
    premi(eventi, 1500, 'X', L'x');
    return eventi;
}

} // namespace

int main()
{
    const DWORD alt = LEFT_ALT_PRESSED;
    const DWORD persona = 150;
    std::vector<a_tempo> a_velocita_di_persona;
    premi(a_velocita_di_persona, 0, VK_ESCAPE, 0x1b);
    premi(a_velocita_di_persona, persona, VK_F5, 0);
    premi(a_velocita_di_persona, persona, VK_RETURN, L'\r');
    premi(a_velocita_di_persona, persona, 0, 0xe8);
    std::vector<a_tempo> due_volte;
    premi(due_volte, 0, 'A', L'a');
    premi(due_volte, persona, 'A', L'a');
    std::vector<a_tempo> in_anticipo;
    premi(in_anticipo, 0, 'A', L'a');
    premi(in_anticipo, 100, 'B', L'b');

    const caso casi[] = {
        {"una lettera", {{0, tasto('A', true, L'a')}, {80, tasto('A', false, L'a')}}, 1},
        {"un incollato: una raffica di lettere e Invio", raffica(), 1},
        {"Esc, F5, Invio, e accentata a velocita di persona", a_velocita_di_persona, 4},
        {"la stessa lettera premuta due volte", due_volte, 2},
        {"un tasto in anticipo dopo 100 ms", in_anticipo, 2},
        {"pressioni a 35 ms con un solo rilascio", tenuto('A', 35, 10), 1},
        {"tenuto dalla fine di una pausa dentro la dopo", tenuto('A', 500, 15), 1},
        {"tenuto, come pressioni e rilasci ripetuti", tenuto_a_coppie('A', L'a', 400, 20), 2},
        {"Invio tenuto, come pressioni e rilasci", tenuto_a_coppie(VK_RETURN, L'\r', 300, 10), 2},
        // La ripetizione più lenta: si riconosce dal ritmo, non dal ritardo.
        {"tenuto lento a coppie: ritardo 1000, periodo 500",
         tenuto_a_coppie('A', L'a', 1000, 6, 500), 2},
        {"la stessa lettera due volte a 150 ms", tenuto_a_coppie('A', L'a', 150, 1), 2},
        {"il mouse tra due tasti non allunga il primo", mouse_tra_due_tasti(), 2},
        {"un incollato di 2000 caratteri, poi un tasto", incollato_lungo(2000), 2},
        {"il mouse che si muove non inghiotte la stessa lettera premuta di nuovo",
         lettere_col_mouse_che_si_muove(), 3},
        {"la lettera dopo un incollato lungo conta", lettera_dopo_un_incollato(), 3},
        {"Shift, Ctrl, Alt, i blocchi e Windows da soli non sono tasti",
         {{0, tasto(VK_SHIFT, true)},
          {0, tasto(VK_CONTROL, true)},
          {0, tasto(VK_MENU, true, 0, alt)},
          {0, tasto(VK_CAPITAL, true)},
          {0, tasto(VK_NUMLOCK, true)},
          {0, tasto(VK_SCROLL, true)},
          {0, tasto(VK_LWIN, true)},
          {0, tasto(VK_RWIN, true)},
          {50, tasto(VK_SHIFT, false)},
          {0, tasto(VK_CONTROL, false)},
          {0, tasto(VK_MENU, false)},
          {0, tasto(VK_CAPITAL, false)},
          {0, tasto(VK_NUMLOCK, false)},
          {0, tasto(VK_SCROLL, false)},
          {0, tasto(VK_LWIN, false)},
          {0, tasto(VK_RWIN, false)}},
         0},
        {"rilasci, mouse, fuoco, finestra e menu non sono tasti",
         {{0, tasto('B', false, L'b')},
          {0, altro_evento(MOUSE_EVENT)},
          {0, altro_evento(FOCUS_EVENT)},
          {0, altro_evento(WINDOW_BUFFER_SIZE_EVENT)},
          {0, altro_evento(MENU_EVENT)}},
         0},
        {"Alt+0232: le cifre no, la lettera composta si, lasciando Alt",
         {{0, tasto(VK_MENU, true, 0, alt)},
          {0, tasto(VK_NUMPAD0, true, 0, alt | NUMLOCK_ON)},
          {0, tasto(VK_NUMPAD0, false, 0, alt | NUMLOCK_ON)},
          {0, tasto(VK_NUMPAD2, true, 0, alt | NUMLOCK_ON)},
          {0, tasto(VK_NUMPAD2, false, 0, alt | NUMLOCK_ON)},
          {0, tasto(VK_NUMPAD3, true, 0, alt | NUMLOCK_ON)},
          {0, tasto(VK_NUMPAD3, false, 0, alt | NUMLOCK_ON)},
          {0, tasto(VK_NUMPAD2, true, 0, alt | NUMLOCK_ON)},
          {0, tasto(VK_NUMPAD2, false, 0, alt | NUMLOCK_ON)},
          {0, tasto(VK_MENU, false, 0xe8)}},
         1},
        {"Alt+tastierino col blocco numerico spento",
         {{0, tasto(VK_MENU, true, 0, alt)},
          {0, tasto(VK_INSERT, true, 0, alt)},
          {0, tasto(VK_INSERT, false, 0, alt)},
          {0, tasto(VK_NEXT, true, 0, alt)},
          {0, tasto(VK_NEXT, false, 0, alt)},
          {0, tasto(VK_MENU, false, 0xe9)}},
         1},
        {"Alt lasciato senza carattere non conta, Alt+freccia si",
         {{0, tasto(VK_MENU, true, 0, alt)},
          {0, tasto(VK_MENU, false)},
          {persona, tasto(VK_MENU, true, 0, alt)},
          {0, tasto(VK_UP, true, 0, alt | ENHANCED_KEY)},
          {0, tasto(VK_UP, false, 0, alt | ENHANCED_KEY)},
          {0, tasto(VK_MENU, false)}},
         1},
    };

    int sbagliati = 0;
    for (const caso &c : casi) {
        // Il caso che gira: se uno non finisce, si vede quale.
        std::printf("%s\n", c.nome);
        std::fflush(stdout);
        FlushConsoleInputBuffer(GetStdHandle(STD_INPUT_HANDLE));
        in_corso = &c;
        pause_finite = 0;
        basta = 0;
        const HANDLE filo = CreateThread(nullptr, 0, metti_eventi, nullptr, 0, nullptr);
        for (;;) {
            comando_console("pause");
            if (basta)
                break;
            InterlockedIncrement(&pause_finite);
        }
        WaitForSingleObject(filo, INFINITE);
        CloseHandle(filo);
        if (contate != c.pause) {
            std::printf("ERRORE %s: %ld pause finite, attese %ld\n", c.nome,
                        static_cast<long>(contate), static_cast<long>(c.pause));
            ++sbagliati;
        }
    }
    std::printf(sbagliati ? "TASTI SBAGLIATI\n" : "TASTI GIUSTI\n");
    std::fflush(stdout);
    return sbagliati ? 1 : 0;
}
