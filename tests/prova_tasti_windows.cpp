// Quali eventi della console di Windows sono un tasto. Per ogni caso gli
// eventi si mettono nella coda della console, poi una pausa ne consuma fino
// al primo tasto: quanti ne restano dice dove si è fermata. Ogni caso finisce
// con un tasto vero, così una pausa sbagliata non resta mai ad aspettare.
// Gira in una console vera (sotto Wine, in uno pseudo-terminale). I nomi dei
// casi sono senza accenti: la console li mostrerebbe nella sua codifica.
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

struct caso {
    const char *nome;
    std::vector<INPUT_RECORD> eventi;
    DWORD restano; // dopo la pausa
};

} // namespace

int main()
{
    const DWORD alt = LEFT_ALT_PRESSED;
    const caso casi[] = {
        {"una lettera: resta il suo rilascio",
         {tasto('A', true, L'a'), tasto('A', false, L'a')},
         1},
        {"Shift, Ctrl, Alt, i blocchi e Windows da soli non sono tasti",
         {tasto(VK_SHIFT, true), tasto(VK_CONTROL, true), tasto(VK_MENU, true, 0, alt),
          tasto(VK_CAPITAL, true), tasto(VK_NUMLOCK, true), tasto(VK_SCROLL, true),
          tasto(VK_LWIN, true), tasto(VK_RWIN, true), tasto(VK_UP, true, 0, ENHANCED_KEY)},
         0},
        {"rilasci, mouse, fuoco, finestra e menu non sono tasti",
         {tasto('B', false, L'b'), altro_evento(MOUSE_EVENT), altro_evento(FOCUS_EVENT),
          altro_evento(WINDOW_BUFFER_SIZE_EVENT), altro_evento(MENU_EVENT), tasto('X', true, L'x'),
          tasto('Y', true, L'y')},
         1},
        {"Esc, F5, Invio, e accentata: uno alla volta",
         {tasto(VK_ESCAPE, true, 0x1b), tasto(VK_F5, true), tasto(VK_RETURN, true, L'\r'),
          tasto(0, true, 0xe8)},
         3},
        {"Alt+0232: le cifre no, la lettera composta si, lasciando Alt",
         {tasto(VK_MENU, true, 0, alt), tasto(VK_NUMPAD0, true, 0, alt | NUMLOCK_ON),
          tasto(VK_NUMPAD0, false, 0, alt | NUMLOCK_ON),
          tasto(VK_NUMPAD2, true, 0, alt | NUMLOCK_ON),
          tasto(VK_NUMPAD3, true, 0, alt | NUMLOCK_ON),
          tasto(VK_NUMPAD2, true, 0, alt | NUMLOCK_ON), tasto(VK_MENU, false, 0xe8),
          tasto('Z', true, L'z')},
         1},
        {"Alt+tastierino col blocco numerico spento",
         {tasto(VK_MENU, true, 0, alt), tasto(VK_INSERT, true, 0, alt),
          tasto(VK_NEXT, true, 0, alt), tasto(VK_MENU, false, 0xe9), tasto('Z', true, L'z')},
         1},
        {"Alt lasciato senza carattere non conta, Alt+freccia si",
         {tasto(VK_MENU, true, 0, alt), tasto(VK_MENU, false), tasto(VK_MENU, true, 0, alt),
          tasto(VK_UP, true, 0, alt | ENHANCED_KEY), tasto('Z', true, L'z')},
         1},
    };

    const HANDLE ingresso = GetStdHandle(STD_INPUT_HANDLE);
    int sbagliati = 0;
    for (const caso &c : casi) {
        FlushConsoleInputBuffer(ingresso);
        DWORD scritti = 0;
        WriteConsoleInputW(ingresso, c.eventi.data(), static_cast<DWORD>(c.eventi.size()),
                           &scritti);
        comando_console("pause");
        DWORD restano = 0;
        GetNumberOfConsoleInputEvents(ingresso, &restano);
        if (scritti != c.eventi.size() || restano != c.restano) {
            std::printf("ERRORE %s: scritti %lu, restano %lu, attesi %lu\n", c.nome,
                        static_cast<unsigned long>(scritti), static_cast<unsigned long>(restano),
                        static_cast<unsigned long>(c.restano));
            ++sbagliati;
        }
    }
    std::printf(sbagliati ? "TASTI SBAGLIATI\n" : "TASTI GIUSTI\n");
    std::fflush(stdout);
    return sbagliati ? 1 : 0;
}
