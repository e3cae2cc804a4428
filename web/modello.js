// Il modello della vista per la classe: da una fotografia del programma
// agli oggetti da disegnare (le chiamate con le loro variabili, le globali,
// lo heap, le stringhe costanti), alle frecce e ai percorsi. Niente qui
// tocca la pagina: lo provano anche le prove senza browser
// (tests/modello.test.js).
//
// La fotografia (il messaggio "pausa" del programma, web/lavoratore.js):
//   pausa      quante pause prima di questa;
//   siti       i punti della lezione (lezione.siti) eseguiti dalla pausa
//              prima;
//   cornici    le chiamate sulla pila, da main alla più recente:
//              {funzione, sito (il punto che esegue), posti: per ogni sua
//              variabile {indirizzo (0: mai nata), descrizione, nata (la
//              pausa dopo la quale è nata l'ultima volta), scritta}};
//   vie        per ogni passo di un percorso {pausa, indirizzo, variabile}:
//              l'ultimo indirizzo che ha seguito mentre girava (e, per il
//              primo passo, dove sta la variabile da cui parte);
//   globali    {indirizzo, descrizione}, come lezione.globali;
//   blocchi    lo heap della lezione: {numero, indirizzo, dimensione,
//              descrizione (vuota se il codice non dice il tipo), nato e
//              liberato (righe; 0: non reso), come (0 new, 1 new[],
//              2 malloc, 3 calloc, 4 realloc)};
//   strutture  {nome, dimensione, campi: [{nome, posizione, descrizione}]};
//   funzioni   {valore, nome}: il valore di un puntatore a ogni funzione;
//   contenitori {indirizzo, dati, byte}: il buffer di ogni std::string (col
//              terminatore) e std::vector delle chiamate e delle globali;
//   memoria    [{da, byte}]: la pila viva, i dati, ogni blocco non reso.
// La tabella della lezione e le descrizioni dei tipi ("i4", "pi4", ...)
// sono descritte in lettore/LEGGIMI.md.
"use strict";

(function (esporta) {
  const PUNTATORE = 4;
  // Di un array lungo si disegnano i primi e gli ultimi elementi; ogni
  // elemento resta raggiungibile da un puntatore.
  const ELEMENTI_MASSIMI = 16;
  const PRIMI = 10;
  const ULTIMI = 3;
  const SENZA_SITO = 0xffffffff;
  // Il byte della memoria dello heap che nessuno ha ancora scritto.
  const MAI_SCRITTO = 0xcd;

  function esadecimale(n) {
    return n === 0 ? "0" : "0x" + n.toString(16);
  }

  // Le descrizioni diventano tipi; le struct si risolvono con la tabella.
  function tipi(strutture) {
    const fatti = new Map();
    function tipo(d) {
      if (fatti.has(d)) return fatti.get(d);
      let t;
      const g = d[0];
      if (g === "p") t = { genere: "p", dimensione: PUNTATORE, di: null };
      else if (g === "r") t = { genere: "r", dimensione: 0, di: null };
      else if (g === "a") t = { genere: "a", n: Number(d.slice(1, d.indexOf(","))), di: null };
      else if (g === "t") t = { genere: "t", dimensione: Number(d.slice(1)) };
      else if (g === "v") {
        t = { genere: "v", dimensione: Number(d.slice(1, d.indexOf(","))), di: null };
      }
      else if (g === "s") {
        const s = strutture[Number(d.slice(1))];
        t = s ? { genere: "s", nome: s.nome, dimensione: s.dimensione, campi: [] }
          : { genere: "?", dimensione: 0 };
      } else if (g === "b") t = { genere: "b", dimensione: 1 };
      else if (g === "F") t = { genere: "F", dimensione: 0 };
      else if ("iucf".includes(g)) t = { genere: g, dimensione: Number(d.slice(1)) };
      else t = { genere: "?", dimensione: Number(d.slice(1)) || 0 };
      t.descrizione = d;
      fatti.set(d, t);
      if (g === "p" || g === "r") t.di = tipo(d.slice(1));
      if (g === "a") {
        t.di = tipo(d.slice(d.indexOf(",") + 1));
        t.dimensione = t.di.dimensione * t.n;
      }
      if (g === "v") t.di = tipo(d.slice(d.indexOf(",") + 1));
      if (t.genere === "s") {
        t.campi = strutture[Number(d.slice(1))].campi.map(function (c) {
          return { nome: c.nome, posizione: c.posizione, tipo: tipo(c.descrizione) };
        });
      }
      return t;
    }
    return tipo;
  }

  // Con migliaia di blocchi si cerca per indirizzo, a metà, non uno per
  // uno: un indice di intervalli [da, a] (a compreso), che dà le posizioni
  // di quelli che contengono un valore, in ordine.
  function indice_di(intervalli) {
    intervalli.sort(function (x, y) { return x.da - y.da; });
    const fino = [];
    let massimo = -Infinity;
    intervalli.forEach(function (x) {
      massimo = Math.max(massimo, x.a);
      fino.push(massimo);
    });
    return function (valore) {
      let basso = 0, alto = intervalli.length - 1, i = -1;
      while (basso <= alto) {
        const mezzo = (basso + alto) >> 1;
        if (intervalli[mezzo].da <= valore) {
          i = mezzo;
          basso = mezzo + 1;
        } else alto = mezzo - 1;
      }
      const trovati = [];
      for (; i >= 0 && fino[i] >= valore; i--) {
        if (intervalli[i].a >= valore) trovati.push(intervalli[i].posizione);
      }
      return trovati.sort(function (x, y) { return x - y; });
    };
  }

  // La memoria copiata: i byte da un indirizzo, se ci sono tutti (una
  // regione per blocco). Due regioni che si coprono (il buffer di un
  // vector dentro il suo blocco) hanno gli stessi byte.
  function lettore(regioni) {
    const dove = indice_di(regioni.map(function (r, posizione) {
      return { da: r.da, a: r.da + r.byte.length - 1, posizione: posizione };
    }));
    return function (indirizzo, quanti) {
      const r = dove(indirizzo).map(function (i) { return regioni[i]; }).find(function (x) {
        return indirizzo + quanti <= x.da + x.byte.length;
      });
      return r ? new DataView(r.byte.buffer, r.byte.byteOffset + indirizzo - r.da, quanti) : null;
    };
  }

  function numero_da(d, tipo) {
    switch (tipo.genere) {
    case "b": {
      const b = d.getUint8(0);
      return b === 0 ? "false" : b === 1 ? "true" : String(b);
    }
    case "c": {
      const n = d.getInt8(0);
      return n >= 32 && n < 127 ? "'" + String.fromCharCode(n) + "' (" + n + ")" : String(n);
    }
    case "f":
      // Le cifre che il tipo porta davvero: 3.14f non diventa 3.140000104904175.
      return tipo.dimensione === 4 ? String(Number(d.getFloat32(0, true).toPrecision(9)))
        : String(d.getFloat64(0, true));
    case "i": case "u": {
      const con_segno = tipo.genere === "i";
      if (tipo.dimensione === 1) return String(con_segno ? d.getInt8(0) : d.getUint8(0));
      if (tipo.dimensione === 2) return String(con_segno ? d.getInt16(0, true) : d.getUint16(0, true));
      if (tipo.dimensione === 4) return String(con_segno ? d.getInt32(0, true) : d.getUint32(0, true));
      return String(con_segno ? d.getBigInt64(0, true) : d.getBigUint64(0, true));
    }
    }
    return "";
  }

  // Le righe di un tipo di C++ come le scrive la lezione, per un blocco.
  function scritto(tipo) {
    switch (tipo.genere) {
    case "p": return tipo.di.genere === "F" ? "funzione *" : scritto(tipo.di) + " *";
    case "a": return scritto(tipo.di) + " [" + tipo.n + "]";
    case "s": return tipo.nome;
    case "t": return "std::string";
    case "v": return "std::vector<" + scritto(tipo.di) + ">";
    case "b": return "bool";
    case "c": return "char";
    case "f": return tipo.dimensione === 4 ? "float" : "double";
    case "i": case "u": {
      const nomi = { 1: "char", 2: "short", 4: "int", 8: "long long" };
      return (tipo.genere === "u" ? "unsigned " : tipo.dimensione === 1 ? "signed " : "") +
        (nomi[tipo.dimensione] || "int");
    }
    }
    return "?";
  }

  // Il modello di una fotografia. lezione: i dati letti dal compilatore
  // (funzioni, siti, globali, dereferenziazioni); visti: gli indirizzi che
  // il terminale ha già scritto (solo quelli si mostrano).
  function modello(lezione, foto, visti) {
    foto = foto || {};
    const cornici = foto.cornici || [];
    const tipo = tipi(foto.strutture || []);
    const leggi = lettore(foto.memoria || []);
    const dopo_la_pausa = (foto.pausa || 0) + 1;
    const siti = lezione.siti || [];

    function mostra_indirizzo(n) {
      if (n === 0) return "0";
      const testo = esadecimale(n);
      return visti.has(testo) ? testo : "un indirizzo non ancora visto";
    }

    const eseguite = new Set();
    (foto.siti || []).forEach(function (s) {
      const sito = siti[s];
      if (sito) for (let r = sito.da; r <= sito.a; r++) eseguite.add(r);
    });

    // Gli oggetti, in gruppi: ogni chiamata, le globali, lo heap, le costanti.
    const gruppi = [];
    const oggetti = [];
    function nuovo_oggetto(gruppo, o) {
      o.gruppo = gruppo;
      gruppo.oggetti.push(o);
      oggetti.push(o);
      return o;
    }

    // Le chiamate: main, poi chi è stato chiamato.
    const quante = new Map();
    const gruppo_della_chiamata = new Map();
    cornici.forEach(function (c, livello) {
      const f = (lezione.funzioni || [])[c.funzione];
      if (!f) return;
      quante.set(f.nome, (quante.get(f.nome) || 0) + 1);
      const sito = c.sito === SENZA_SITO ? null : siti[c.sito];
      const titolo = f.nome + (quante.get(f.nome) > 1 ? ", chiamata " + quante.get(f.nome) : "");
      const gruppo = { chiave: "c" + livello, titolo: titolo, funzione: f.nome,
                       riga: sito ? sito.da : null, oggetti: [] };
      gruppi.push(gruppo);
      gruppo_della_chiamata.set(livello, gruppo);
      const dove = sito ? sito.byte : -2;
      f.variabili.forEach(function (v, k) {
        const posto = c.posti[k] || { indirizzo: 0 };
        const o = { chiave: gruppo.chiave + "v" + k, nome_semplice: v.nome, tipo_scritto: v.tipo,
                    variabile: v, righe: v.riga + "-" + v.fine };
        const viva = posto.indirizzo !== 0 && v.dopo < dove && dove < v.entro;
        if (v.non_registrata) o.stato = "non disegnata: " + v.non_registrata;
        else if (viva) {
          o.indirizzo = posto.indirizzo;
          o.tipo = tipo(posto.descrizione);
          o.senza_valore = !posto.scritta;
        } else if (posto.indirizzo !== 0 && posto.nata === dopo_la_pausa) {
          o.stato = "nata e finita dopo la pausa prima (righe " + v.riga + "-" + v.fine + ")";
        } else if (posto.indirizzo !== 0 && dove >= v.entro) {
          o.stato = "fuori dal suo blocco (righe " + v.riga + "-" + v.fine + ")";
        } else o.stato = "non ancora dichiarata (riga " + v.riga + ")";
        nuovo_oggetto(gruppo, o);
      });
      // Due variabili vive con un nome solo: le dicono le righe del blocco.
      gruppo.oggetti.forEach(function (o) {
        const stesse = gruppo.oggetti.filter(function (a) { return a.nome_semplice === o.nome_semplice; });
        o.nome = o.nome_semplice + (stesse.length > 1 ? " (righe " + o.righe + ")" : "");
        if (livello > 0 || f.nome !== "main") o.nome += " (" + titolo + ")";
      });
    });

    const globali = { chiave: "g", titolo: "Variabili globali", oggetti: [] };
    (lezione.globali || []).forEach(function (g, k) {
      const posto = (foto.globali || [])[k];
      if (!posto) return;
      const locale = oggetti.some(function (o) { return o.nome_semplice === g.nome; });
      // Una static di una funzione: vive quanto il programma, dalla prima
      // volta che la sua dichiarazione gira.
      const nome = g.di ? g.nome + " (static in " + g.di + ")" : (locale ? "::" : "") + g.nome;
      const o = { chiave: "g" + k, nome: nome, nome_semplice: g.nome, tipo_scritto: g.tipo };
      if (posto.indirizzo === 0) o.stato = "non ancora nata (riga " + g.riga + ")";
      else {
        o.indirizzo = posto.indirizzo;
        o.tipo = tipo(posto.descrizione);
      }
      nuovo_oggetto(globali, o);
    });
    if (globali.oggetti.length) gruppi.push(globali);

    // Lo heap: un blocco senza tipo scritto (malloc) prende quello del
    // primo puntatore che gli arriva all'inizio.
    // Dei blocchi resi si tengono gli ultimi mille: gli altri si contano.
    const tolti = foto.resi_tolti || 0;
    const heap = { chiave: "h", oggetti: [],
                   titolo: "Lo heap" + (tolti ? " (e " + tolti + (tolti === 1 ? " blocco reso" :
                     " blocchi resi") + " prima, non più disegnati)" : "") };
    const blocchi = (foto.blocchi || []).map(function (b) {
      const o = nuovo_oggetto(heap, { chiave: "h" + b.numero, nome: "blocco " + b.numero,
                                      nome_semplice: "blocco " + b.numero, indirizzo: b.indirizzo,
                                      blocco: b });
      o.elemento = b.descrizione ? tipo(b.descrizione) : null;
      return o;
    });
    if (blocchi.length) gruppi.push(heap);
    const costanti = { chiave: "k", titolo: "Stringhe costanti", oggetti: [] };

    // Le celle di un oggetto: una per valore, dentro array e struct.
    function celle(o, nome, t, indirizzo, senza_valore) {
      const c = { id: o.chiave + nome.slice(o.nome.length), nome: nome, tipo: t,
                  indirizzo: indirizzo, oggetto: o };
      if (t.genere === "a") {
        c.figli = [];
        for (let i = 0; i < t.n; i++) {
          if (t.n > ELEMENTI_MASSIMI && i === PRIMI) {
            c.figli.push({ id: c.id + "[...]", nome: nome + "[" + PRIMI + "..." + (t.n - ULTIMI - 1) + "]",
                           elisi: t.n - PRIMI - ULTIMI, oggetto: o, tipo: t.di });
            i = t.n - ULTIMI - 1;
            continue;
          }
          const f = celle(o, nome + "[" + i + "]", t.di, indirizzo + i * t.di.dimensione, senza_valore);
          f.indice = i;
          c.figli.push(f);
        }
        if (t.di.genere === "c" && !senza_valore && !(o.blocco && mai_scritta(indirizzo, 1))) {
          c.testo = stringa(indirizzo, t.n);
        }
      } else if (t.genere === "s") {
        c.figli = t.campi.map(function (campo) {
          const f = celle(o, nome + "." + campo.nome, campo.tipo, indirizzo + campo.posizione,
                          senza_valore);
          f.campo = campo.nome;
          return f;
        });
      } else if (t.genere === "t" || t.genere === "v") {
        // Il buffer di una std::string o di un std::vector è suo: il testo,
        // o gli elementi, dove stanno davvero.
        const b = (foto.contenitori || []).find(function (x) { return x.indirizzo === indirizzo; });
        // Di una std::string o di un std::vector dentro una struct, o nello
        // heap, la vista non ha il buffer: lo dice, invece di un "?".
        if (!b) {
          c.non_disegnata = true;
          c.perche = t.genere === "t" ? "una std::string dentro un altro oggetto"
            : "un std::vector dentro un altro oggetto";
        } else if (!leggi(b.dati, b.byte)) c.illeggibile = true;
        else if (t.genere === "t") c.testo = stringa(b.dati, b.byte).replace(/\\0"$/, "\"");
        else {
          c.buffer = b;
          c.figli = [];
          const n = t.di.dimensione ? Math.floor(b.byte / t.di.dimensione) : 0;
          for (let i = 0; i < n; i++) {
            const f = celle(o, nome + "[" + i + "]", t.di, b.dati + i * t.di.dimensione, false);
            f.indice = i;
            c.figli.push(f);
          }
        }
      } else if (senza_valore) {
        c.senza_valore = true;
      } else if (t.genere === "r") {
        c.riferimento = true;
        c.valore = indirizzo;
      } else if (t.genere === "?") {
        c.non_disegnata = true;
      } else {
        const d = leggi(indirizzo, t.dimensione);
        if (!d) c.illeggibile = true;
        else if (o.blocco && mai_scritta(indirizzo, t.dimensione)) c.senza_valore = true;
        else if (t.genere === "p") c.valore = d.getUint32(0, true);
        else c.valore = numero_da(d, t);
      }
      return c;
    }

    // Nello heap, memoria che nessuno ha scritto: ogni suo byte è quello che
    // il programma ci mette quando la prende (lettore/registro_web.h).
    function mai_scritta(indirizzo, byte) {
      const d = leggi(indirizzo, byte);
      if (!d || !byte) return false;
      for (let i = 0; i < byte; i++) if (d.getUint8(i) !== MAI_SCRITTO) return false;
      return true;
    }

    // Il testo di un array di char fino al terminatore, col terminatore.
    function stringa(indirizzo, massimo) {
      let testo = "";
      for (let i = 0; i < massimo; i++) {
        const d = leggi(indirizzo + i, 1);
        if (!d) return null;
        const b = d.getUint8(0);
        if (b === 0) return JSON.stringify(testo).slice(0, -1) + "\\0\"";
        testo += String.fromCharCode(b);
      }
      return JSON.stringify(testo).slice(0, -1) + "\" (senza \\0)";
    }

    oggetti.forEach(function (o) {
      if (o.tipo && !o.blocco) o.cella = celle(o, o.nome, o.tipo, o.indirizzo, o.senza_valore);
    });

    // Tutte le celle con un valore, per cercare i puntatori.
    function ogni_cella(c, fai) {
      if (!c) return;
      fai(c);
      // Un ciclo, non forEach con una funzione per cella: con mille blocchi
      // le celle si visitano più volte per ogni schermata.
      if (c.figli) for (const f of c.figli) ogni_cella(f, fai);
    }

    // Un blocco dello heap: come lo vede la lezione.
    function tipo_del_blocco(o) {
      const b = o.blocco;
      let e = o.elemento;
      if (!e || !e.dimensione) return { genere: "?", dimensione: b.dimensione, descrizione: "?" };
      const n = Math.floor(b.dimensione / e.dimensione);
      if (b.come === 0 && n === 1) return e;
      return tipo("a" + n + "," + e.descrizione);
    }

    // Dove porta un indirizzo, letto come tipo t: l'oggetto e la cella
    // più dentro che comincia lì con quel tipo (o che lo contiene).
    function dentro(c, indirizzo, t) {
      const fine = c.indirizzo + (c.tipo.dimensione || 0);
      if (c.tipo.descrizione === t.descrizione && c.indirizzo === indirizzo) return c;
      // Un char * all'inizio di un array di char: la stringa intera.
      if (t.genere === "c" && c.tipo.genere === "a" && c.tipo.di.genere === "c" &&
          c.indirizzo === indirizzo && c.testo) return c;
      if (!c.figli) return c.indirizzo === indirizzo ? c : null;
      for (const f of c.figli) {
        if (f.elisi) {
          const da = c.indirizzo + (f.tipo.dimensione * PRIMI);
          const a = da + f.elisi * f.tipo.dimensione;
          if (indirizzo >= da && indirizzo < a && f.tipo.dimensione) {
            const i = PRIMI + Math.floor((indirizzo - da) / f.tipo.dimensione);
            return { id: f.id, nome: c.nome + "[" + i + "]", elisa: true };
          }
          continue;
        }
        const fine_f = f.indirizzo + (f.tipo.dimensione || 0);
        if (indirizzo >= f.indirizzo && indirizzo < fine_f) {
          return dentro(f, indirizzo, t) || { id: f.id, nome: f.nome + " (a metà)" };
        }
      }
      if (indirizzo === fine || c.buffer) return null;
      return c.indirizzo === indirizzo ? c : null;
    }

    // I blocchi vivi e i resi, per indirizzo: quelli che contengono un
    // valore, o che finiscono proprio lì.
    function blocchi_dove(vivi) {
      return indice_di(blocchi.map(function (o, posizione) {
        return { da: o.blocco.indirizzo, a: o.blocco.indirizzo + o.blocco.dimensione,
                 posizione: posizione, vivo: !o.blocco.liberato };
      }).filter(function (x) { return x.vivo === vivi; }));
    }
    const vivi_dove = blocchi_dove(true);
    const resi_dove = blocchi_dove(false);
    function vivi_con(valore) {
      return vivi_dove(valore).map(function (i) { return blocchi[i]; });
    }
    // I resi dal più recente.
    function resi_con(valore) {
      return resi_dove(valore).reverse().map(function (i) { return blocchi[i]; });
    }

    // Un blocco reso e uno nuovo allo stesso indirizzo: un puntatore che
    // la lezione ha reso (delete p) e non ha ridato (p = new ...) resta
    // pendente sul vecchio, senza freccia verso il nuovo.
    function pendente(valore, cella) {
      if (!cella || cella.indirizzo === undefined) return null;
      const mio = resi_con(valore).find(function (o) {
        return o.blocco.liberato_da === cella.indirizzo;
      });
      if (!mio) return null;
      const vivo = vivi_con(valore)[0];
      if (vivo && vivo.blocco.nato_in === cella.indirizzo) return null;
      return { reso: mio, nome: mio.nome + ", reso alla riga " + mio.blocco.liberato +
               (vivo ? "; adesso l'indirizzo è del " + vivo.nome : "") };
    }

    // Gli oggetti con una cella che contiene un valore (o il suo buffer, o
    // che finisce lì), nell'ordine di oggetti. L'indice si rifà quando
    // cambiano: un blocco che prende le sue celle, una stringa costante.
    let oggetti_indicizzati = -1;
    let celle_cambiate = 0;
    let indicizzate = -1;
    let oggetti_dove = null;
    function oggetti_con(valore) {
      if (oggetti_indicizzati !== oggetti.length || indicizzate !== celle_cambiate) {
        oggetti_indicizzati = oggetti.length;
        indicizzate = celle_cambiate;
        const intervalli = [];
        oggetti.forEach(function (o, posizione) {
          if (o.stato || o.indirizzo === undefined || !o.cella) return;
          intervalli.push({ da: o.indirizzo, a: o.indirizzo + (o.cella.tipo.dimensione || 0),
                            posizione: posizione });
          const b = o.cella.buffer;
          if (b) intervalli.push({ da: b.dati, a: b.dati + b.byte - 1, posizione: posizione });
        });
        oggetti_dove = indice_di(intervalli);
      }
      return oggetti_dove(valore).filter(function (p, i, tutti) { return p !== tutti[i - 1]; })
        .map(function (p) { return oggetti[p]; });
    }

    function bersaglio(valore, t, cella) {
      if (valore === 0) return { nullo: true };
      const reso = pendente(valore, cella);
      if (reso) return reso;
      if (t.genere === "F") {
        const f = (foto.funzioni || []).find(function (x) { return x.valore === valore; });
        return f ? { funzione: f.nome, nome: "la funzione " + f.nome }
          : { non_valido: true };
      }
      for (const o of oggetti_con(valore)) {
        const da = o.indirizzo;
        if (o.stato || da === undefined || !o.cella) continue;
        const a = da + (o.cella.tipo.dimensione || 0);
        const b = o.cella.buffer;
        if ((valore >= da && valore < a) ||
            (b && valore >= b.dati && valore < b.dati + b.byte)) {
          const c = dentro(o.cella, valore, t);
          if (c) return { cella: c, nome: c.nome, id: c.id, oggetto: o };
        }
        if (valore === a && o.cella.tipo.genere === "a") {
          return { nome: "dopo la fine di " + o.nome, dopo_la_fine: true, oggetto: o };
        }
      }
      // Prima i blocchi vivi, poi i resi, dal più recente.
      for (const o of vivi_con(valore).concat(resi_con(valore))) {
        const b = o.blocco;
        if (b.liberato) {
          return { reso: o, nome: o.nome + ", reso alla riga " + b.liberato };
        }
        if (valore === b.indirizzo + b.dimensione) {
          return { nome: "dopo la fine di " + o.nome, dopo_la_fine: true, oggetto: o };
        }
        return { oggetto: o, da_tipare: true };
      }
      // Un char * nei dati del programma: una stringa costante.
      if (t.genere === "c" && leggi(valore, 1)) {
        let o = costanti.oggetti.find(function (k) {
          return valore >= k.indirizzo && valore <= k.indirizzo + k.lunghezza;
        });
        if (!o) {
          let n = 0;
          while (n < 256 && leggi(valore + n, 1) && leggi(valore + n, 1).getUint8(0) !== 0) n++;
          o = { chiave: "k" + valore, indirizzo: valore, lunghezza: n, tipo: tipo("a" + (n + 1) + ",c1") };
          o.nome = stringa(valore, n + 1).replace(/ \(senza \\0\)$/, "").replace(/\\0"$/, "\"");
          o.nome_semplice = o.nome;
          o.tipo_scritto = "const char [" + (n + 1) + "]";
          o.cella = celle(o, o.nome, o.tipo, valore, false);
          o.gruppo = costanti;
          costanti.oggetti.push(o);
          oggetti.push(o);
        }
        const c = dentro(o.cella, valore, t);
        return c ? { cella: c, nome: c.nome, id: c.id, oggetto: o } : { non_valido: true };
      }
      return { non_valido: true };
    }

    // Ogni puntatore: dove porta. Prima quelli che danno un tipo allo heap.
    function punta(c) {
      if (c.tipo.genere !== "p" || c.valore === undefined) return;
      const b = bersaglio(c.valore, c.tipo.di, c);
      if (b.da_tipare && !b.oggetto.elemento && c.valore === b.oggetto.blocco.indirizzo &&
          c.tipo.di.dimensione) b.oggetto.elemento = c.tipo.di;
      c.bersaglio = b;
    }
    oggetti.slice().forEach(function (o) { ogni_cella(o.cella, punta); });
    blocchi.forEach(function (o) {
      o.tipo = tipo_del_blocco(o);
      o.tipo_scritto = o.tipo.genere === "?" ? o.blocco.dimensione + " byte" : scritto(o.tipo);
      if (!o.blocco.liberato) o.cella = celle(o, o.nome, o.tipo, o.indirizzo, false);
    });
    celle_cambiate++;
    // Di nuovo, con lo heap disegnato: anche i puntatori dentro i blocchi.
    let fatti = 0;
    while (fatti < oggetti.length) {
      const adesso = oggetti.slice(fatti);
      fatti = oggetti.length;
      adesso.forEach(function (o) { ogni_cella(o.cella, punta); });
    }
    oggetti.forEach(function (o) {
      ogni_cella(o.cella, function (c) {
        if (c.bersaglio && c.bersaglio.da_tipare) c.bersaglio = bersaglio(c.valore, c.tipo.di, c);
      });
    });

    // Un blocco che nessun puntatore raggiunge più (né all'inizio né
    // dentro) è perso. Si parte dalle variabili e dalle globali.
    const raggiunti = new Set();
    const da_guardare = oggetti.filter(function (o) { return !o.blocco; });
    while (da_guardare.length) {
      const o = da_guardare.pop();
      ogni_cella(o.cella, function (c) {
        if (c.tipo.genere !== "p" || !c.valore || (c.bersaglio && c.bersaglio.reso)) return;
        vivi_con(c.valore).forEach(function (b) {
          if (!raggiunti.has(b)) {
            raggiunti.add(b);
            da_guardare.push(b);
          }
        });
      });
    }
    // Come la lezione arriva a un blocco: *testa, *testa->prossimo, la
    // prima espressione (dalle variabili, in ordine) che lo raggiunge, e
    // quanti puntatori segue. In una lista di migliaia di nodi l'ultima
    // avrebbe migliaia di ->prossimo: oltre VIA_MASSIMA caratteri si dice
    // da dove parte e quanti puntatori segue.
    const VIA_MASSIMA = 80;
    function espressione(c) {
      const o = c.oggetto;
      const resto = c.nome.slice(o.nome.length);
      if (!o.blocco) return { testo: o.nome_semplice + resto, da: o.nome_semplice, passi: 1 };
      if (!o.via) return null;
      const via = { da: o.via.da, passi: o.via.passi + 1, testo: null };
      if (o.via.testo !== null) {
        via.testo = !resto ? "*" + o.via.testo
          : resto[0] === "." ? o.via.testo + "->" + resto.slice(1) : o.via.testo + resto;
        if (via.testo.length > VIA_MASSIMA) via.testo = null;
      }
      return via;
    }
    const in_coda = oggetti.filter(function (o) { return !o.blocco && !o.stato; });
    for (let i = 0; i < in_coda.length; i++) {
      ogni_cella(in_coda[i].cella, function (c) {
        const b = c.bersaglio;
        if (!b || !b.oggetto || !b.oggetto.blocco || b.oggetto.via || !b.cella ||
            b.cella.indirizzo !== b.oggetto.indirizzo) return;
        const via = espressione(c);
        if (!via) return;
        if (via.testo !== null && !/^[\w.>-]*$/.test(via.testo)) via.testo = "(" + via.testo + ")";
        b.oggetto.via = via;
        in_coda.push(b.oggetto);
      });
    }
    function raggiunto(via) {
      return via.testo !== null ? "con *" + via.testo
        : "da " + via.da + ", seguendo " + via.passi + " puntatori";
    }

    const come = ["new", "new[]", "malloc", "calloc", "realloc"];
    blocchi.forEach(function (o) {
      const b = o.blocco;
      o.dove = "preso con " + come[b.come] + " alla riga " + b.nato +
        (o.via && !b.liberato ? "; la lezione lo raggiunge " + raggiunto(o.via) : "");
      if (b.liberato) {
        o.stato = "reso con " + (b.come <= 1 ? "delete" : "free") + " alla riga " + b.liberato;
        o.reso = true;
      } else if (!raggiunti.has(o)) o.perso = true;
    });

    // Il testo di una cella, sullo schermo e in parole.
    function testo_cella(c, in_parole) {
      if (c.elisi) return "\u2026 " + c.elisi + " elementi";
      if (c.senza_valore) return "non inizializzata";
      if (c.non_disegnata) {
        return c.perche && in_parole ? "non disegnata (" + c.perche + ")" : "non disegnata";
      }
      if (c.illeggibile) return "?";
      if (c.riferimento) {
        const b = bersaglio(c.valore, c.tipo.di);
        c.bersaglio = b;
        return "un altro nome di " + (b.nome || "un oggetto che la vista non vede");
      }
      if (c.testo) return c.testo;
      if (c.figli) {
        const parti = c.figli.map(function (f) {
          return (f.campo ? f.campo + ": " : "") + testo_cella(f, in_parole);
        });
        return "{" + parti.join(", ") + "}";
      }
      if (c.tipo.genere !== "p") return c.valore;
      const b = c.bersaglio || {};
      if (b.nullo) return in_parole ? "0 (puntatore nullo)" : "0";
      if (b.funzione) return b.nome;
      const mostrato = mostra_indirizzo(c.valore);
      if (!in_parole) return mostrato;
      if (b.cella) return mostrato + " (l'indirizzo di " + b.nome + ")";
      if (b.dopo_la_fine) return mostrato + " (" + b.nome + ")";
      if (b.reso) return mostrato + " (pendente: " + b.nome + ")";
      return mostrato + " (non è l'indirizzo di nessun oggetto)";
    }

    oggetti.forEach(function (o) {
      const mio = o.indirizzo !== undefined && !o.stato ? esadecimale(o.indirizzo) : null;
      o.noto = mio && visti.has(mio) ? mio : null;
      let contenuto = o.stato;
      if (!contenuto && o.cella) contenuto = testo_cella(o.cella, true);
      if (o.perso) contenuto = "perso: nessun puntatore lo raggiunge; " + contenuto;
      if (o.blocco) contenuto += " (" + o.dove + ")";
      o.voce = [o.nome, o.tipo_scritto, o.stato && !o.blocco ? "" : o.noto || "non ancora visto",
                contenuto];
      ogni_cella(o.cella, function (c) { c.mostrato = testo_cella(c, false); });
    });
    if (costanti.oggetti.length) gruppi.push(costanti);

    // I percorsi delle righe eseguite: gli indirizzi seguiti mentre
    // giravano, nominati con gli oggetti di adesso.
    const frecce_sul_percorso = new Set();
    const cammini = [];
    function valore_di(b) {
      if (!b.cella) return null;
      const c = b.cella;
      if (c.figli) return testo_cella(c, false);
      return c.tipo.genere === "p" ? mostra_indirizzo(c.valore || 0) : c.mostrato;
    }
    // La chiamata in cui il percorso girava: quella dove sta la variabile
    // da cui parte (in una ricorsione, non sempre l'ultima); senza vie,
    // l'ultima chiamata della sua funzione.
    function variabile_del_percorso(d, dove) {
      for (let i = cornici.length - 1; i >= 0; i--) {
        if (cornici[i].funzione !== d.funzione) continue;
        const posto = cornici[i].posti[d.posto];
        if (dove && (!posto || posto.indirizzo !== dove)) continue;
        const g = gruppo_della_chiamata.get(i);
        if (g) return g.oggetti[d.posto];
      }
      return null;
    }
    (lezione.dereferenziazioni || []).forEach(function (d) {
      if (!eseguite.has(d.riga)) return;
      const vie = foto.vie || [];
      const prima = d.vie.length ? vie[d.vie[0]] : null;
      if (d.vie.length && (!prima || prima.pausa !== dopo_la_pausa)) return;
      const v = variabile_del_percorso(d, prima ? prima.variabile : 0);
      if (!v || !v.cella) return;
      // Ogni via aggiunge l'oggetto raggiunto; un indice o un campo
      // scende dentro l'ultimo (v diventa v[1], s diventa s.voto).
      const cammino = [v.nome];
      let cella = v.cella;
      for (const passo of d.passi || []) {
        if (passo.indice !== undefined || passo.campo !== undefined) {
          const figlio = (cella.figli || []).find(function (f) {
            return passo.campo !== undefined ? f.campo === passo.campo : f.indice === passo.indice;
          });
          if (!figlio) return;
          cammino[cammino.length - 1] = figlio.nome;
          cella = figlio;
          continue;
        }
        const via = vie[passo.via];
        const t = cella.tipo;
        if (!via || via.pausa !== dopo_la_pausa || !t || t.genere !== "p") return;
        const b = bersaglio(via.indirizzo + (passo.piu || 0) * t.di.dimensione, t.di);
        if (!b.cella) {
          cammino.push(b.nullo ? "nullo" : b.nome || "un indirizzo che non è di nessun oggetto");
          cella = null;
          break;
        }
        frecce_sul_percorso.add(cella.id + ">" + b.cella.id);
        cammino.push(b.nome);
        cella = b.cella;
      }
      const valore = cella ? valore_di({ cella: cella }) : null;
      cammini.push(d.testo + ": " + cammino.join(" \u2192 ") + (valore === null ? "" : " = " + valore));
    });

    // Le frecce: da ogni puntatore (e riferimento) con un bersaglio vero.
    const frecce = [];
    oggetti.forEach(function (o) {
      ogni_cella(o.cella, function (c) {
        const b = c.bersaglio;
        if (!b || (!b.cella && !b.id)) return;
        frecce.push({ da: c.id, a: b.id, da_nome: c.nome, a_nome: b.nome,
                      riferimento: !!c.riferimento,
                      percorso: frecce_sul_percorso.has(c.id + ">" + b.id) });
      });
    });

    // La riga dove la lezione è adesso: il punto dell'ultima chiamata.
    const ultima = cornici[cornici.length - 1];
    const adesso = ultima && ultima.sito !== SENZA_SITO ? siti[ultima.sito] : null;
    return { eseguite: eseguite, riga_adesso: adesso ? adesso.da : null, gruppi: gruppi, oggetti: oggetti, frecce: frecce,
             cammini: Array.from(new Set(cammini)), mostra_indirizzo: mostra_indirizzo };
  }

  // Che cosa è cambiato da un modello all'altro (due fotografie della stessa
  // lezione): gli oggetti nuovi o cambiati, ognuno col contenuto in parole
  // di prima (null se prima non c'era), le celle cambiate (un valore
  // scritto, una freccia spostata) e i nomi di quel che non c'è più (una
  // chiamata finita). Un oggetto è lo stesso se ha la stessa chiave e lo
  // stesso nome: la stessa variabile della stessa chiamata, lo stesso blocco.
  function differenze(prima, dopo) {
    const cambiati = new Map();
    const celle = new Set();
    if (!prima || !dopo) return { cambiati: cambiati, celle: celle, tolti: [] };
    function identita(o) {
      return o.chiave + "|" + o.nome;
    }
    // L'impronta di ogni cella senza figli: il valore (di un puntatore,
    // l'indirizzo: la freccia), se è scritta; un oggetto senza celle è com'è
    // (non ancora dichiarato, ...). Un puntatore a un blocco reso non è
    // cambiato: è cambiato il blocco.
    function impronte(o) {
      const tutte = new Map();
      (function scendi(c) {
        if (!c) return;
        if (c.figli) c.figli.forEach(scendi);
        else {
          tutte.set(c.id, String(c.valore) + "|" + (c.senza_valore ? "non scritta" : "") + "|" +
            (c.testo || ""));
        }
      })(o.stato ? null : o.cella);
      return tutte;
    }
    const di_prima = new Map();
    prima.oggetti.forEach(function (o) { di_prima.set(identita(o), o); });
    const ci_sono = new Set();
    dopo.oggetti.forEach(function (o) {
      const p = di_prima.get(identita(o));
      ci_sono.add(identita(o));
      const adesso = impronte(o);
      if (!p) {
        cambiati.set(o.chiave, { prima: null });
        adesso.forEach(function (_, id) { celle.add(id); });
        return;
      }
      const allora = impronte(p);
      let diverso = (p.stato || "") !== (o.stato || "") || allora.size !== adesso.size ||
        Boolean(p.reso) !== Boolean(o.reso);
      adesso.forEach(function (impronta, id) {
        if (allora.get(id) !== impronta) {
          celle.add(id);
          diverso = true;
        }
      });
      if (diverso) cambiati.set(o.chiave, { prima: p.voce[3] });
    });
    const tolti = prima.oggetti.filter(function (o) { return !ci_sono.has(identita(o)); })
      .map(function (o) { return o.nome; });
    return { cambiati: cambiati, celle: celle, tolti: tolti };
  }

  esporta.modello = modello;
  esporta.differenze = differenze;
  esporta.esadecimale = esadecimale;
})(typeof module === "object" && module.exports ? module.exports : (window.modello_vista = {}));
