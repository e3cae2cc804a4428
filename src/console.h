// Pulire lo schermo e attendere un tasto: le sole cose che la lezione
// chiede al sistema. Un file per piattaforma le realizza.
#ifndef PUNTATORI_CONSOLE_H
#define PUNTATORI_CONSOLE_H

// Esegue "cls" o "pause" come l'interprete dei comandi di Windows; un altro
// comando non fa nulla. Prima svuota lo standard output, così il testo già
// scritto è sullo schermo prima che il comando lo cancelli o chieda il tasto.
// Una lezione in C la chiama allo stesso modo.
#ifdef __cplusplus
extern "C" {
#endif
void comando_console(const char *riga);
#ifdef __cplusplus
}
#endif

#endif
