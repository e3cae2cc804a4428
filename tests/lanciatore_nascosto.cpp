// Un programma a finestre (un lanciatore, un'attività pianificata) che avvia
// la lezione con CREATE_NO_WINDOW: c'è una console, ma nessuno la vede.
// Stato 0 se la lezione finisce da sola entro 20 secondi, 1 se aspetta.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR riga, int)
{
    STARTUPINFOA avvio{};
    avvio.cb = sizeof avvio;
    PROCESS_INFORMATION processo{};
    if (!CreateProcessA(nullptr, riga, nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                        &avvio, &processo))
        return 2;
    const DWORD esito = WaitForSingleObject(processo.hProcess, 20000);
    if (esito != WAIT_OBJECT_0)
        TerminateProcess(processo.hProcess, 99);
    CloseHandle(processo.hThread);
    CloseHandle(processo.hProcess);
    return esito == WAIT_OBJECT_0 ? 0 : 1;
}
