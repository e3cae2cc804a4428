// Il modello della vista (web/modello.js), senza browser: fotografie fatte
// a mano, come le manda il programma, e quel che la vista deve dirne.
"use strict";

const test = require("node:test");
const assert = require("node:assert");
const { modello, differenze } = require("../web/modello.js");

// Una memoria finta: da 0x1000 la pila, da 0x2000 lo heap, da 0x400 i dati.
function memoria(scritture) {
  const regioni = [[0x400, 0x100], [0x1000, 0x100], [0x2000, 0x100]].map(function (r) {
    return { da: r[0], byte: new Uint8Array(r[1]) };
  });
  scritture.forEach(function ([indirizzo, valore, quanti]) {
    const r = regioni.find((x) => indirizzo >= x.da && indirizzo < x.da + x.byte.length);
    const d = new DataView(r.byte.buffer, indirizzo - r.da);
    if (typeof valore === "string") {
      Array.from(valore).forEach((c, i) => d.setUint8(i, c.charCodeAt(0)));
      d.setUint8(valore.length, 0);
    } else if (quanti === 1) d.setUint8(0, valore);
    else d.setUint32(0, valore, true);
  });
  return regioni;
}

// Una lezione con main e una funzione; i siti: uno per riga, al byte riga*10.
function lezione(variabili_main, variabili_f, dereferenziazioni) {
  const siti = [];
  for (let r = 0; r < 40; r++) siti.push({ da: r, a: r, byte: r * 10, funzione: 0 });
  function variabile(v) {
    return Object.assign({ tipo: "int", riga: 1, fine: 39, dopo: -1, entro: 1 << 30 }, v);
  }
  return {
    funzioni: [{ nome: "main", riga: 1, variabili: variabili_main.map(variabile) },
               { nome: "scambia", riga: 1, variabili: (variabili_f || []).map(variabile) }],
    siti: siti, globali: [], dereferenziazioni: dereferenziazioni || [],
  };
}

function posto(indirizzo, descrizione, altro) {
  return Object.assign({ indirizzo: indirizzo, descrizione: descrizione, nata: 1, scritta: true },
                       altro);
}

function foto(cornici, scritture, altro) {
  return Object.assign({ pausa: 1, siti: [], cornici: cornici, vie: [], globali: [], blocchi: [],
                         strutture: [], funzioni: [], memoria: memoria(scritture) }, altro);
}

// Il contenuto in parole di un oggetto, per nome.
function contenuti(m) {
  return Object.fromEntries(m.oggetti.map((o) => [o.nome, o.voce[3]]));
}
function frecce(m) {
  return m.frecce.map((f) => f.da_nome + ">" + f.a_nome).sort();
}

const NON_VISTO = "un indirizzo non ancora visto";

// Una lezione con una static di una funzione (conta) fra le globali.
function con_static(l) {
  l.globali = [{ nome: "chiamate", tipo: "int", di: "conta", riga: 12 }];
  return l;
}

const casi = [
  {
    nome: "una static prima della sua prima chiamata non è ancora nata",
    lezione: con_static(lezione([{ nome: "p", tipo: "int *" }])),
    foto: foto([{ funzione: 0, sito: 3, posti: [posto(0x1000, "pi4")] }], [[0x1000, 0]],
               { globali: [{ indirizzo: 0, descrizione: "" }] }),
    contenuti: { "chiamate (static in conta)": "non ancora nata (riga 12)", p: "0 (puntatore nullo)" },
    frecce: [],
  },
  {
    nome: "una static dopo il ritorno della sua funzione: viva, e un puntatore la raggiunge",
    lezione: con_static(lezione([{ nome: "p", tipo: "int *" }])),
    foto: foto([{ funzione: 0, sito: 3, posti: [posto(0x1000, "pi4")] }],
               [[0x1000, 0x400], [0x400, 3]], { globali: [{ indirizzo: 0x400, descrizione: "i4" }] }),
    contenuti: { "chiamate (static in conta)": "3", p: NON_VISTO + " (l'indirizzo di chiamate (static in conta))" },
    frecce: ["p>chiamate (static in conta)"],
  },
  {
    nome: "un void * punta al suo oggetto, senza leggerlo",
    lezione: lezione([{ nome: "x" }, { nome: "pv", tipo: "void *" }]),
    foto: foto([{ funzione: 0, sito: 3, posti: [posto(0x1000, "i4"), posto(0x1004, "p?0")] }],
               [[0x1000, 4], [0x1004, 0x1000]]),
    contenuti: { x: "4", pv: NON_VISTO + " (l'indirizzo di x)" },
    frecce: ["pv>x"],
  },
  {
    nome: "due x con un nome solo: la freccia va a quella del suo indirizzo",
    lezione: lezione([{ nome: "x", riga: 2, fine: 20, dopo: 20, entro: 200 },
                      { nome: "x", riga: 5, fine: 9, dopo: 50, entro: 90 },
                      { nome: "q", tipo: "int *", riga: 6, fine: 9, dopo: 60, entro: 90 }]),
    foto: foto([{ funzione: 0, sito: 8, posti: [posto(0x1000, "i4"), posto(0x1004, "i4"),
                                                  posto(0x1008, "pi4")] }],
               [[0x1000, 1], [0x1004, 2], [0x1008, 0x1004]]),
    contenuti: { "x (righe 2-20)": "1", "x (righe 5-9)": "2",
                 q: NON_VISTO + " (l'indirizzo di x (righe 5-9))" },
    frecce: ["q>x (righe 5-9)"],
  },
  {
    nome: "dentro gli oggetti: un campo di una struct, un elemento di un array a due dimensioni",
    lezione: lezione([{ nome: "s", tipo: "st" }, { nome: "pv", tipo: "int *" },
                      { nome: "m", tipo: "int [2][3]" }, { nome: "pm", tipo: "int *" }]),
    foto: foto([{ funzione: 0, sito: 3, posti: [posto(0x1000, "s0"), posto(0x1008, "pi4"),
                                                  posto(0x1010, "a2,a3,i4"), posto(0x1028, "pi4")] }],
               [[0x1000, 65, 1], [0x1004, 7], [0x1008, 0x1004], [0x1010 + 20, 6],
                [0x1028, 0x1010 + 20]],
               { strutture: [{ nome: "st", dimensione: 8, campi: [
                 { nome: "c", posizione: 0, descrizione: "c1" },
                 { nome: "voto", posizione: 4, descrizione: "i4" }] }] }),
    contenuti: { s: "{c: 'A' (65), voto: 7}", pv: NON_VISTO + " (l'indirizzo di s.voto)",
                 m: "{{0, 0, 0}, {0, 0, 6}}", pm: NON_VISTO + " (l'indirizzo di m[1][2])" },
    frecce: ["pm>m[1][2]", "pv>s.voto"],
  },
  {
    nome: "mai un valore falso: senza valore, un indirizzo di nessuno, un unsigned char",
    lezione: lezione([{ nome: "u", tipo: "int *" }, { nome: "g", tipo: "int *" },
                      { nome: "byte", tipo: "unsigned char" }]),
    foto: foto([{ funzione: 0, sito: 3, posti: [posto(0x1000, "pi4", { scritta: false }),
                                                  posto(0x1004, "pi4"), posto(0x1008, "u1")] }],
               [[0x1000, 0x30357830], [0x1004, 0x30357830], [0x1008, 200, 1]]),
    contenuti: { u: "non inizializzata", byte: "200",
                 g: NON_VISTO + " (non è l'indirizzo di nessun oggetto)" },
    frecce: [],
  },
  {
    nome: "lo heap: un blocco reso lascia un puntatore pendente, uno perso, uno raggiunto dopo p++",
    lezione: lezione([{ nome: "p", tipo: "int *" }, { nome: "q", tipo: "int *" }]),
    foto: foto([{ funzione: 0, sito: 3, posti: [posto(0x1000, "pi4"), posto(0x1004, "pi4")] }],
               [[0x1000, 0x2000 + 8], [0x1004, 0x2020], [0x2000, 1], [0x2004, 2], [0x2010, 9]],
               { blocchi: [
                 { numero: 1, indirizzo: 0x2000, dimensione: 8, descrizione: "i4", nato: 4,
                   liberato: 0, come: 1 },
                 { numero: 2, indirizzo: 0x2010, dimensione: 4, descrizione: "i4", nato: 5,
                   liberato: 0, come: 0 },
                 { numero: 3, indirizzo: 0x2020, dimensione: 4, descrizione: "i4", nato: 6,
                   liberato: 7, come: 0 }] }),
    contenuti: {
      p: NON_VISTO + " (dopo la fine di blocco 1)",
      q: NON_VISTO + " (pendente: blocco 3, reso alla riga 7)",
      "blocco 1": "{1, 2} (preso con new[] alla riga 4)",
      "blocco 2": "perso: nessun puntatore lo raggiunge; 9 (preso con new alla riga 5)",
      "blocco 3": "reso con delete alla riga 7 (preso con new alla riga 6)",
    },
    frecce: [],
  },
  {
    // delete p; q = new int: q prende l'indirizzo del blocco 1. p resta
    // pendente sul blocco 1 (reso, e disegnato), q raggiunge il blocco 2.
    nome: "un blocco è una presa di memoria: reso e poi un altro allo stesso indirizzo",
    lezione: lezione([{ nome: "p", tipo: "int *" }, { nome: "q", tipo: "int *" }]),
    foto: foto([{ funzione: 0, sito: 3, posti: [posto(0x1000, "pi4"), posto(0x1004, "pi4")] }],
               [[0x1000, 0x2000], [0x1004, 0x2000], [0x2000, 7]],
               { resi_tolti: 2, blocchi: [
                 { numero: 1, indirizzo: 0x2000, dimensione: 4, descrizione: "i4", nato: 4,
                   liberato: 5, come: 0, nato_in: 0x1000, liberato_da: 0x1000 },
                 { numero: 2, indirizzo: 0x2000, dimensione: 4, descrizione: "i4", nato: 6,
                   liberato: 0, come: 0, nato_in: 0x1004, liberato_da: 0 }] }),
    contenuti: {
      p: NON_VISTO + " (pendente: blocco 1, reso alla riga 5; adesso l'indirizzo è del blocco 2)",
      q: NON_VISTO + " (l'indirizzo di blocco 2)",
      "blocco 1": "reso con delete alla riga 5 (preso con new alla riga 4)",
      "blocco 2": "7 (preso con new alla riga 6; la lezione lo raggiunge con *q)",
    },
    frecce: ["q>blocco 2"],
  },
  {
    // I byte dello heap che nessuno ha scritto valgono 0xCD: non
    // inizializzati, elemento per elemento; un puntatore così non ha
    // freccia. Sulla pila lo stesso valore è un numero come un altro.
    nome: "lo heap non scritto è non inizializzato, elemento per elemento; la pila no",
    lezione: lezione([{ nome: "p", tipo: "int *" }, { nome: "n" }, { nome: "s", tipo: "char *" }]),
    foto: foto([{ funzione: 0, sito: 3, posti: [posto(0x1000, "pi4"), posto(0x1004, "i4"),
                                                posto(0x1008, "pc1")] }],
               [[0x1000, 0x2000], [0x1004, 0xcdcdcdcd], [0x1008, 0x2020],
                [0x2000, 0xcdcdcdcd], [0x2004, 5], [0x2008, 0xcdcdcdcd], [0x2010, 0xcdcdcdcd],
                [0x2020, 0xcdcdcdcd], [0x2024, 0xcdcdcdcd], [0x2020, "ab"]],
               { blocchi: [
                 { numero: 1, indirizzo: 0x2000, dimensione: 12, descrizione: "i4", nato: 4,
                   liberato: 0, come: 1 },
                 { numero: 2, indirizzo: 0x2010, dimensione: 4, descrizione: "pi4", nato: 5,
                   liberato: 0, come: 0 },
                 { numero: 3, indirizzo: 0x2020, dimensione: 8, descrizione: "", nato: 6,
                   liberato: 0, come: 2 },
                 { numero: 4, indirizzo: 0x2030, dimensione: 8, descrizione: "", nato: 7,
                   liberato: 0, come: 2 }] }),
    contenuti: {
      n: "-842150451",
      "blocco 1": "{non inizializzata, 5, non inizializzata} (preso con new[] alla riga 4; la " +
        "lezione lo raggiunge con *p)",
      "blocco 2": "perso: nessun puntatore lo raggiunge; non inizializzata (preso con new alla " +
        "riga 5)",
      "blocco 3": '"ab\\0" (preso con malloc alla riga 6; la lezione lo raggiunge con *s)',
    },
    frecce: ["p>blocco 1[0]", "s>blocco 3"],
  },
  {
    nome: "le vite: nata e finita fra due pause, fuori dal suo blocco, non ancora dichiarata",
    lezione: lezione([{ nome: "i", riga: 3, fine: 5, dopo: 29, entro: 50 },
                      { nome: "j", riga: 6, fine: 8, dopo: 60, entro: 80 },
                      { nome: "k", riga: 12, fine: 20, dopo: 120, entro: 200 },
                      // Dopo un case che ha saltato la sua dichiarazione.
                      { nome: "l", riga: 9, fine: 20, dopo: 90, entro: 200 }]),
    foto: foto([{ funzione: 0, sito: 10, posti: [posto(0x1000, "i4", { nata: 2 }),
                                                   posto(0x1004, "i4", { nata: 1 }),
                                                   posto(0, ""), posto(0, "")] }], [], { pausa: 1 }),
    contenuti: { i: "nata e finita dopo la pausa prima (righe 3-5)",
                 j: "fuori dal suo blocco (righe 6-8)", k: "non ancora dichiarata (riga 12)",
                 l: "non ancora dichiarata (riga 9)" },
    frecce: [],
  },
  {
    nome: "le stringhe: una costante, un char * dentro un array, dopo la fine di un array",
    lezione: lezione([{ nome: "nome", tipo: "const char *" }, { nome: "frase", tipo: "char [8]" },
                      { nome: "s", tipo: "char *" }, { nome: "fine", tipo: "char *" }]),
    foto: foto([{ funzione: 0, sito: 3, posti: [posto(0x1000, "pc1"), posto(0x1004, "a8,c1"),
                                                  posto(0x100c, "pc1"), posto(0x1010, "pc1")] }],
               [[0x400, "Mario"], [0x1000, 0x400], [0x1004, "ciao"], [0x100c, 0x1006],
                [0x1010, 0x100c]]),
    contenuti: { nome: NON_VISTO + ' (l\'indirizzo di "Mario")', frase: '"ciao\\0"',
                 s: NON_VISTO + " (l'indirizzo di frase[2])",
                 fine: NON_VISTO + " (dopo la fine di frase)", '"Mario"': '"Mario\\0"' },
    frecce: ['nome>"Mario"', "s>frase[2]"],
  },
  {
    nome: "una std::string e un std::vector: il loro testo e i loro elementi, dove stanno",
    lezione: lezione([{ nome: "s", tipo: "std::string" }, { nome: "v", tipo: "std::vector<int>" },
                      { nome: "p", tipo: "int *" }]),
    foto: foto([{ funzione: 0, sito: 3, posti: [posto(0x1000, "t12"), posto(0x100c, "v12,i4"),
                                                  posto(0x1018, "pi4")] }],
               [[0x2000, "ciao"], [0x2010, 4], [0x2014, 5], [0x1018, 0x2014]],
               { contenitori: [{ indirizzo: 0x1000, dati: 0x2000, byte: 5 },
                               { indirizzo: 0x100c, dati: 0x2010, byte: 8 }] }),
    contenuti: { s: '"ciao"', v: "{4, 5}", p: NON_VISTO + " (l'indirizzo di v[1])" },
    frecce: ["p>v[1]"],
  },
  {
    // Il buffer di una std::string dentro una struct la vista non lo ha:
    // lo dice, non un "?".
    nome: "una std::string campo di una struct: non disegnata, e detto perché",
    lezione: lezione([{ nome: "a", tipo: "alunno" }]),
    foto: foto([{ funzione: 0, sito: 3, posti: [posto(0x1000, "s0")] }], [[0x100c, 8]],
               { strutture: [{ nome: "alunno", dimensione: 16, campi: [
                 { nome: "nome", posizione: 0, descrizione: "t12" },
                 { nome: "voto", posizione: 12, descrizione: "i4" }] }] }),
    contenuti: { a: "{nome: non disegnata (una std::string dentro un altro oggetto), voto: 8}" },
    frecce: [],
  },
  {
    nome: "un array lungo: il mezzo non si disegna, ma ogni elemento si nomina",
    lezione: lezione([{ nome: "v", tipo: "int [40]" }, { nome: "p", tipo: "int *" }]),
    foto: foto([{ funzione: 0, sito: 3, posti: [posto(0x1000, "a40,i4"), posto(0x10a0, "pi4")] }],
               [[0x1000 + 4 * 20, 5], [0x10a0, 0x1000 + 4 * 20]]),
    contenuti: { p: NON_VISTO + " (l'indirizzo di v[20])" },
    frecce: ["p>v[20]"],
  },
  {
    nome: "un puntatore a funzione nomina la funzione; i parametri di un'altra chiamata",
    lezione: lezione([{ nome: "f", tipo: "int (*)(int)" }, { nome: "x" }],
                     [{ nome: "a", tipo: "int *" }]),
    foto: foto([{ funzione: 0, sito: 3, posti: [posto(0x1000, "pF"), posto(0x1004, "i4")] },
                { funzione: 1, sito: 4, posti: [posto(0x1008, "pi4")] }],
               [[0x1000, 7], [0x1004, 3], [0x1008, 0x1004]],
               { funzioni: [{ valore: 7, nome: "triplo" }] }),
    contenuti: { f: "la funzione triplo", x: "3",
                 "a (scambia)": NON_VISTO + " (l'indirizzo di x)" },
    frecce: ["a (scambia)>x"],
  },
];

test("il modello di una fotografia", async function (t) {
  for (const caso of casi) {
    await t.test(caso.nome, function () {
      const m = modello(caso.lezione, caso.foto, new Set());
      const visti = contenuti(m);
      for (const nome of Object.keys(caso.contenuti)) {
        assert.strictEqual(visti[nome], caso.contenuti[nome], nome);
      }
      assert.deepStrictEqual(frecce(m), caso.frecce.slice().sort());
    });
  }
});

test("un percorso dice l'indirizzo seguito quando la sua riga girava", function () {
  // *p = 10 alla riga 3 con p → a; poi p = &b: il percorso resta su a.
  const l = lezione([{ nome: "a" }, { nome: "b" }, { nome: "p", tipo: "int *" }],
                    [], [{ riga: 3, testo: "*p", funzione: 0, posto: 2, passi: [{ via: 0 }],
                           vie: [0] }]);
  const f = foto([{ funzione: 0, sito: 5, posti: [posto(0x1000, "i4"), posto(0x1004, "i4"),
                                                    posto(0x1008, "pi4")] }],
                 [[0x1000, 10], [0x1004, 2], [0x1008, 0x1004]],
                 { siti: [3, 4, 5], vie: [{ pausa: 2, indirizzo: 0x1000, variabile: 0x1008 }] });
  const m = modello(l, f, new Set());
  assert.deepStrictEqual(m.cammini, ["*p: p \u2192 a = 10"]);
  // La via annotata prima della pausa precedente non è di questa schermata.
  f.vie[0].pausa = 1;
  assert.deepStrictEqual(modello(l, f, new Set()).cammini, []);
});

test("un indirizzo si vede solo dopo che il terminale l'ha scritto", function () {
  const l = lezione([{ nome: "x" }, { nome: "p", tipo: "int *" }]);
  const f = foto([{ funzione: 0, sito: 3, posti: [posto(0x1000, "i4"), posto(0x1004, "pi4")] }],
                 [[0x1004, 0x1000]]);
  assert.strictEqual(contenuti(modello(l, f, new Set())).p, NON_VISTO + " (l'indirizzo di x)");
  assert.strictEqual(contenuti(modello(l, f, new Set(["0x1000"]))).p, "0x1000 (l'indirizzo di x)");
});

test("i percorsi per -> e per un array di puntatori, nella chiamata che li ha seguiti", function () {
  // struttura numero 0: alunno { int voto; alunno *compagno; }
  const strutture = [{ nome: "alunno", dimensione: 8,
                       campi: [{ nome: "voto", posizione: 0, descrizione: "i4" },
                               { nome: "compagno", posizione: 4, descrizione: "ps0" }] }];
  const percorsi = [
    { riga: 3, testo: "bruno->compagno->voto", funzione: 0, posto: 2, vie: [0, 1],
      passi: [{ via: 0 }, { campo: "compagno" }, { via: 1 }, { campo: "voto" }] },
    { riga: 4, testo: "*tre[1]", funzione: 0, posto: 3, vie: [2],
      passi: [{ indice: 1 }, { via: 2 }] },
  ];
  const l = lezione([{ nome: "anna", tipo: "alunno" }, { nome: "carla", tipo: "alunno" },
                     { nome: "bruno", tipo: "alunno *" }, { nome: "tre", tipo: "int *[2]" }],
                    [], percorsi);
  const f = foto([{ funzione: 0, sito: 5,
                    posti: [posto(0x1000, "s0"), posto(0x1008, "s0"), posto(0x1010, "ps0"),
                            posto(0x1014, "a2,pi4")] }],
                 [[0x1000, 6], [0x1004, 0x1008], [0x1008, 8], [0x100c, 0], [0x1010, 0x1000],
                  [0x1014, 0x1000], [0x1018, 0x1008]],
                 { siti: [3, 4, 5], strutture: strutture,
                   vie: [{ pausa: 2, indirizzo: 0x1000, variabile: 0x1010 },
                         { pausa: 2, indirizzo: 0x1008, variabile: 0 },
                         { pausa: 2, indirizzo: 0x1008, variabile: 0x1014 }] });
  assert.deepStrictEqual(modello(l, f, new Set()).cammini.sort(), [
    "*tre[1]: tre[1] \u2192 carla.voto = 8",
    "bruno->compagno->voto: bruno \u2192 anna.compagno \u2192 carla.voto = 8",
  ].sort());
});

test("in una ricorsione il percorso è della chiamata che l'ha seguito, non dell'ultima", function () {
  // somma(v, n) chiama somma(v + 1, n - 1): *v alla riga 3 l'ha seguito la
  // prima chiamata (la sua v sta a 0x1010), non la seconda (a 0x1020).
  const l = lezione([{ nome: "a", tipo: "int [2]" }],
                    [{ nome: "v", tipo: "int *" }],
                    [{ riga: 3, testo: "*v", funzione: 1, posto: 0, passi: [{ via: 0 }], vie: [0] }]);
  const f = foto([{ funzione: 0, sito: 9, posti: [posto(0x1000, "a2,i4")] },
                  { funzione: 1, sito: 3, posti: [posto(0x1010, "pi4")] },
                  { funzione: 1, sito: 3, posti: [posto(0x1020, "pi4")] }],
                 [[0x1000, 4], [0x1004, 5], [0x1010, 0x1000], [0x1020, 0x1004]],
                 { siti: [3, 9], vie: [{ pausa: 2, indirizzo: 0x1000, variabile: 0x1010 }] });
  assert.deepStrictEqual(modello(l, f, new Set()).cammini,
                         ["*v: v (scambia) \u2192 a[0] = 4"]);
});

test("dei blocchi resi tolti dai registri, lo heap dice quanti", function () {
  const f = foto([{ funzione: 0, sito: 3, posti: [posto(0x1000, "pi4")] }], [[0x1000, 0]],
                 { resi_tolti: 2, blocchi: [{ numero: 3, indirizzo: 0x2000, dimensione: 4,
                                              descrizione: "i4", nato: 4, liberato: 5, come: 0,
                                              nato_in: 0, liberato_da: 0 }] });
  const m = modello(lezione([{ nome: "p", tipo: "int *" }]), f, new Set());
  assert.deepStrictEqual(m.gruppi.map((g) => g.titolo),
                         ["main", "Lo heap (e 2 blocchi resi prima, non più disegnati)"]);
});

// Che cosa cambia da una schermata all'altra: coppie di fotografie della
// stessa lezione, e gli oggetti che la vista deve dire cambiati.
test("da una fotografia all'altra: solo quel che è cambiato, col contenuto di prima", function () {
  // La catena di oggi: variabile, puntatore1 -> variabile, puntatore2.
  const l = lezione([{ nome: "variabile", tipo: "int" }, { nome: "puntatore1", tipo: "int *" },
                     { nome: "puntatore2", tipo: "int **" }]);
  const posti = [posto(0x1000, "i4"), posto(0x1004, "pi4"), posto(0x1008, "ppi4")];
  const catena = (p1, p2, v) => foto([{ funzione: 0, sito: 3, posti: posti }],
                                     [[0x1000, v], [0x1004, p1], [0x1008, p2]]);
  const heap = (libero) => foto([{ funzione: 0, sito: 3, posti: [posto(0x1000, "pi4")] }],
                                [[0x1000, 0x2000], [0x2000, 7]],
                                { blocchi: [{ numero: 1, indirizzo: 0x2000, dimensione: 4,
                                              descrizione: "i4", nato: 4, liberato: libero,
                                              come: 0, nato_in: 0, liberato_da: 0 }] });
  const chiama = (con_f) => foto([{ funzione: 0, sito: 3, posti: [posto(0x1000, "i4")] }]
    .concat(con_f ? [{ funzione: 1, sito: 5, posti: [posto(0x1010, "pi4")] }] : []),
  [[0x1000, 1], [0x1010, 0x1000]]);
  const lp = lezione([{ nome: "p", tipo: "int *" }]);
  const lf = lezione([{ nome: "x" }], [{ nome: "a", tipo: "int *" }]);
  const casi = [
    { nome: "nulla di cambiato", l: l, prima: catena(0, 0, 5), dopo: catena(0, 0, 5),
      cambiati: {}, tolti: [] },
    { nome: "una freccia nuova: solo puntatore2, col suo contenuto di prima",
      l: l, prima: catena(0x1000, 0, 5), dopo: catena(0x1000, 0x1004, 5),
      cambiati: { puntatore2: "0 (puntatore nullo)" }, tolti: [] },
    { nome: "un valore scritto attraverso un puntatore", l: l,
      prima: catena(0x1000, 0x1004, 5), dopo: catena(0x1000, 0x1004, 7),
      cambiati: { variabile: "5" }, tolti: [] },
    { nome: "un blocco reso", l: lp, prima: heap(0), dopo: heap(6),
      cambiati: { "blocco 1": "7 (preso con new alla riga 4; la lezione lo raggiunge con *p)" },
      tolti: [] },
    { nome: "una chiamata che comincia: i suoi oggetti sono nuovi", l: lf, prima: chiama(false),
      dopo: chiama(true), cambiati: { "a (scambia)": null }, tolti: [] },
    { nome: "una chiamata che finisce: non c'è più", l: lf, prima: chiama(true),
      dopo: chiama(false), cambiati: {}, tolti: ["a (scambia)"] },
  ];
  for (const c of casi) {
    const prima = modello(c.l, c.prima, new Set());
    const dopo = modello(c.l, c.dopo, new Set());
    const d = differenze(prima, dopo);
    const nomi = Object.fromEntries(dopo.oggetti.filter((o) => d.cambiati.has(o.chiave))
      .map((o) => [o.nome, d.cambiati.get(o.chiave).prima]));
    assert.deepStrictEqual(nomi, c.cambiati, c.nome);
    assert.deepStrictEqual(d.tolti, c.tolti, c.nome);
  }
  // Senza una fotografia di prima (la prima schermata), nulla è detto cambiato.
  assert.strictEqual(differenze(null, modello(l, catena(0, 0, 5), new Set())).cambiati.size, 0);
});
