// Prove sull'utilizzo delle variabili puntatore.
//
// Una variabile intera e tre puntatori, ognuno con un livello di
// indirezione in più del precedente. Sette schermate, un tasto tra
// l'una e l'altra: dichiarazioni, contenuto iniziale, indirizzi,
// assegnazioni, contenuto tramite i puntatori, contenuto finale, fine.

#include <cstddef>
#include <iostream>

#include "console.h"
#include "indirizzo.h"
#include "uscita.h"

// Pulisce lo schermo e scrive l'intestazione, uguale in ogni schermata.
void titolo()
{
    comando_console("cls");
    std::cout << "\n\tI.T.I.S. Corvandi\tLastrevo Ottarelo 4 INF serale";
    std::cout << "\n\n\tProve sull'utilizzo delle variabili puntatore 19-9-'10\n\n\n";
}

int main()
{
    // Come sullo schermo: i puntatori nascono nulli, non puntano a niente.
    int *puntatore1 = NULL;
    int **puntatore2 = NULL;
    int ***puntatore3 = NULL;
    int variabile = 5;

    titolo();

    // 1. Le dichiarazioni.
    std::cout << "\n\tdichiarazione e assegnazione delle variabili : \n\n";
    std::cout << "\tint *puntatore1 = NULL;";
    std::cout << "\n\tint **puntatore2 = NULL;";
    std::cout << "\n\tint ***puntatore3 = NULL;";
    std::cout << "\n\tint variabile = 5;\n\n\t";

    comando_console("pause");
    titolo();

    // 2. Il contenuto iniziale. Il contenuto di un puntatore è un indirizzo:
    // indirizzo() lo scrive in esadecimale, "0" se è nullo, qualunque sia il
    // tipo del puntatore. std::endl va a capo e manda subito il testo allo
    // schermo.
    std::cout << "\n\tcontenuto iniziale delle variabili : \n\n";
    std::cout << "\tcontenuto iniziale puntatore1 = " << indirizzo(puntatore1) << std::endl;
    std::cout << "\tcontenuto iniziale puntatore2 = " << indirizzo(puntatore2) << std::endl;
    std::cout << "\tcontenuto iniziale puntatore3 = " << indirizzo(puntatore3) << std::endl;
    std::cout << "\tcontenuto iniziale variabile = " << variabile << "\n\n\t";

    comando_console("pause");
    titolo();

    // 3. Gli indirizzi: anche ogni puntatore, come ogni variabile, ha il suo.
    std::cout << "\n\tvisualizzazione degli indirizzi di memoria delle variabili : \n\n";
    std::cout << "\tindirizzo &puntatore1 = " << indirizzo(&puntatore1) << std::endl;
    std::cout << "\tindirizzo &puntatore2 = " << indirizzo(&puntatore2) << std::endl;
    std::cout << "\tindirizzo &puntatore3 = " << indirizzo(&puntatore3) << std::endl;
    std::cout << "\tindirizzo &variabile = " << indirizzo(&variabile) << "\n\n\t";

    comando_console("pause");
    titolo();

    // 4. Le assegnazioni: ogni puntatore riceve l'indirizzo del precedente,
    // e la catena porta da puntatore3 fino a variabile.
    puntatore1 = &variabile;
    puntatore2 = &puntatore1;
    puntatore3 = &puntatore2;
    std::cout << "\n\tassegnazione degli indirizzi di memoria ai puntatori :\n\n";
    std::cout << "\tpuntatore1 = &variabile;\n";
    std::cout << "\tpuntatore2 = &puntatore1;\n";
    std::cout << "\tpuntatore3 = &puntatore2;\n\n\t";

    comando_console("pause");
    titolo();

    // 5. La variabile raggiunta con uno, due e tre asterischi: ognuno
    // scende di un anello lungo la catena.
    std::cout << "\n\tvisualizzazione del contenuto della variabile tramite i puntatori : \n\n";
    std::cout << "\tcontenuto variabile tramite *puntatore1 = " << *puntatore1 << std::endl;
    std::cout << "\tcontenuto variabile tramite **puntatore2 = " << **puntatore2 << std::endl;
    std::cout << "\tcontenuto variabile tramite ***puntatore3 = " << ***puntatore3 << "\n\n\t";

    comando_console("pause");
    titolo();

    // 6. Il contenuto finale: i puntatori contengono gli indirizzi visti
    // nella schermata 3.
    std::cout << "\n\tcontenuto finale delle variabili : \n\n";
    std::cout << "\tcontenuto puntatore1 = " << indirizzo(puntatore1) << std::endl;
    std::cout << "\tcontenuto puntatore2 = " << indirizzo(puntatore2) << std::endl;
    std::cout << "\tcontenuto puntatore3 = " << indirizzo(puntatore3) << std::endl;
    std::cout << "\tcontenuto variabile = " << variabile << "\n\n\t";

    comando_console("pause");
    titolo();

    // 7. Fine.
    std::cout << "\n\n\n\n\t\t\t\tfine\n\n\n\n\n\n\t";

    comando_console("pause");

    // Se la lezione non è arrivata (disco pieno, uscita chiusa) lo si dice.
    return esito_uscita();
}
