// Console su Windows, con le funzioni della console stessa: nessun
// interprete dei comandi, nessun processo avviato. Funziona anche dove il
// prompt dei comandi è disattivato. Usa solo funzioni che la console
// classica, Windows Terminal e quella di Wine hanno tutte (provata solo in
// quella di Wine). Il modo della console non si cambia:
// Ctrl+C e la finestra chiusa fanno quel che fanno per ogni programma.
#include <bitset>
#include <cstdio>
#include <iostream>

#include <windows.h>

#include "console_piattaforma.h"

namespace {

// Il runtime C passerebbe alla console un carattere alla volta, e ogni
// scrittura è un viaggio fino alla console. Così una schermata arriva in
// poche scritture; comando_console svuota tutto prima di ogni comando.
struct uscita_a_blocchi {
    uscita_a_blocchi()
    {
        std::setvbuf(stdout, nullptr, _IOFBF, 1 << 14);
    }
} uscita_a_blocchi_;

} // namespace

// Come "cls" di cmd: ogni cella vuota, con i colori attuali, e il cursore in
// alto a sinistra. Su un file, una pipe o NUL non c'è schermo da pulire.
void pulisci_schermo()
{
    const HANDLE uscita = GetStdHandle(STD_OUTPUT_HANDLE);
    CONSOLE_SCREEN_BUFFER_INFO schermo;
    if (!GetConsoleScreenBufferInfo(uscita, &schermo))
        return;
    const DWORD celle = static_cast<DWORD>(schermo.dwSize.X) * static_cast<DWORD>(schermo.dwSize.Y);
    const COORD angolo = {0, 0};
    DWORD fatte;
    FillConsoleOutputCharacterW(uscita, L' ', celle, angolo, &fatte);
    FillConsoleOutputAttribute(uscita, schermo.wAttributes, celle, angolo, &fatte);
    SetConsoleCursorPosition(uscita, angolo);
}

namespace {

// Shift, Ctrl, Alt, i blocchi e i tasti Windows da soli non sono un tasto.
bool solo_modificatore(WORD tasto)
{
    switch (tasto) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_LSHIFT:
    case VK_RSHIFT:
    case VK_LCONTROL:
    case VK_RCONTROL:
    case VK_LMENU:
    case VK_RMENU:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
    case VK_LWIN:
    case VK_RWIN:
        return true;
    default:
        return false;
    }
}

// Con Alt premuto le cifre del tastierino compongono un carattere (Alt+0232
// è "è"): non sono tasti, il tasto è il carattere che ne esce.
bool cifra_con_alt(const KEY_EVENT_RECORD &tasto)
{
    const DWORD stato = tasto.dwControlKeyState;
    const bool alt = (stato & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) != 0;
    const bool ctrl = (stato & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) != 0;
    if (!alt || ctrl)
        return false;
    const WORD codice = tasto.wVirtualKeyCode;
    if (codice >= VK_NUMPAD0 && codice <= VK_NUMPAD9)
        return true;
    // Col blocco numerico spento le cifre del tastierino arrivano come
    // frecce e Ins, ma senza il segno dei tasti "estesi".
    if (stato & ENHANCED_KEY)
        return false;
    switch (codice) {
    case VK_INSERT:
    case VK_END:
    case VK_DOWN:
    case VK_NEXT:
    case VK_LEFT:
    case VK_CLEAR:
    case VK_RIGHT:
    case VK_HOME:
    case VK_UP:
    case VK_PRIOR:
        return true;
    default:
        return false;
    }
}

// Un tasto premuto: la pressione di un tasto che non sia solo un
// modificatore. Rilasci, mouse, fuoco, finestra e menu non contano.
bool e_un_tasto(const INPUT_RECORD &evento)
{
    if (evento.EventType != KEY_EVENT)
        return false;
    const KEY_EVENT_RECORD &tasto = evento.Event.KeyEvent;
    if (!tasto.bKeyDown)
        // Il carattere composto con Alt+tastierino arriva lasciando Alt.
        return tasto.wVirtualKeyCode == VK_MENU && tasto.uChar.UnicodeChar != 0;
    return !solo_modificatore(tasto.wVirtualKeyCode) && !cifra_con_alt(tasto);
}

// I tasti giù adesso: un'altra pressione di un tasto già giù, senza
// rilascio in mezzo, è la ripetizione automatica di un tasto tenuto giù.
// Vale da una pausa all'altra.
std::bitset<256> tasti_giu;

// Aggiorna i tasti giù; vero se l'evento è un tasto premuto da una persona.
bool pressione(const INPUT_RECORD &evento)
{
    if (evento.EventType == FOCUS_EVENT) {
        // Fuori dalla finestra i rilasci non arrivano: si ricomincia da capo.
        tasti_giu.reset();
        return false;
    }
    if (evento.EventType != KEY_EVENT)
        return false;
    const KEY_EVENT_RECORD &tasto = evento.Event.KeyEvent;
    const std::size_t codice = tasto.wVirtualKeyCode & 0xff;
    if (!tasto.bKeyDown) {
        tasti_giu.reset(codice);
    } else if (codice != 0) {
        // Senza codice (un carattere incollato) non c'è tasto da tenere giù.
        if (tasti_giu.test(codice))
            return false;
        tasti_giu.set(codice);
    }
    return e_un_tasto(evento);
}

bool leggi_evento(HANDLE ingresso, INPUT_RECORD &evento)
{
    DWORD letti = 0;
    return ReadConsoleInputW(ingresso, &evento, 1, &letti) && letti == 1;
}

} // namespace

situazione_console leggi_situazione()
{
    situazione_console situazione{};
    DWORD modo;
    situazione.ingresso_console = GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &modo);
    CONSOLE_SCREEN_BUFFER_INFO schermo;
    situazione.uscita_console =
        GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &schermo);
    // Avviati con CREATE_NO_WINDOW c'è una console ma nessuna finestra. Non
    // IsWindowVisible: Windows Terminal dà alla console una finestra nascosta
    // mentre tutto si vede.
    situazione.con_finestra = GetConsoleWindow() != nullptr;
    return situazione;
}

void leggi_un_byte()
{
    char byte;
    DWORD letti;
    ReadFile(GetStdHandle(STD_INPUT_HANDLE), &byte, 1, &letti, nullptr);
}

void attendi_tasto(void (*invito)())
{
    invito();
    const HANDLE ingresso = GetStdHandle(STD_INPUT_HANDLE);
    INPUT_RECORD evento;
    while (leggi_evento(ingresso, evento) && !pressione(evento)) {
    }
    // Quel che arriva insieme al tasto è suo: un incollato, i tasti premuti
    // mentre la schermata si scriveva. I tasti di una persona arrivano dopo.
    while (WaitForSingleObject(ingresso, attesa_coda_ms) == WAIT_OBJECT_0 &&
           leggi_evento(ingresso, evento))
        pressione(evento);
}

// Quel che resta nella coda della console andrebbe a cmd.exe come comandi.
void scarta_ingresso()
{
    FlushConsoleInputBuffer(GetStdHandle(STD_INPUT_HANDLE));
}
