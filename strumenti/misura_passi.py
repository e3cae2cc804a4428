#!/usr/bin/env python3
"""Quanto costano i passi, misurati fianco a fianco nella stessa esecuzione
di Chromium, dal gesto alla memoria disegnata (quando la vista ha finito
di disegnare: chi misura ascolta per primo, e guarda dopo gli altri):

- la lezione di oggi: un tasto alla schermata dopo, contro un passo
  indietro (il primo chiede la lezione rifatta, gli altri no) e un passo
  avanti; con --prima, la stessa pagina di un'altra versione (senza passi):
  il tasto, e i byte della pagina;
- tests/lezioni/milione.cpp: il tasto che fa girare il ciclo di un milione
  di giri fino alla schermata dopo, contro un passo indietro da lì (la
  lezione si rifà, ciclo compreso).

Uso: python3 strumenti/misura_passi.py [--cartella build-web] [--prima VECCHIA/puntatori.html]
     [--volte 5]
"""
import argparse
import os
import shutil
import statistics
import sys
import tempfile
import time

RADICE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(RADICE, "tests"))
sys.path.insert(0, os.path.join(RADICE, "strumenti"))
# pylint: disable=wrong-import-position
from chromium import chromium  # noqa: E402
from misura_web import alla_pausa, apri_fino_alla_pausa, lettera  # noqa: E402
from web_lezioni import compila_lezioni  # noqa: E402

# Dal keydown (o dal clic su un pulsante dei passi) alla pausa (o al passo)
# disegnata: un microtask dopo chi ascolta, la vista compresa.
SONDA = alla_pausa("""
      const da = window.__gesto;
      queueMicrotask(function () {
        if (da !== undefined) window.__tempi.push(performance.now() - da);
        window.__pronta = true;
      });""", """
window.__tempi = [];
document.addEventListener("click", function (e) {
  if (e.target.id && e.target.id.indexOf("passo") === 0) window.__gesto = performance.now();
}, true);
window.addEventListener("keydown", function () { window.__gesto = performance.now(); }, true);
""") + """
(function () {
  const d = Object.getOwnPropertyDescriptor(window, "lezione");
  Object.defineProperty(window, "lezione", { configurable: true, get: d.get, set: function (l) {
    d.set.call(this, l);
    l.ascolta("passo", function () {
      const da = window.__gesto;
      queueMicrotask(function () {
        if (da !== undefined) window.__tempi.push(performance.now() - da);
        window.__pronta = true;
      });
    });
  }});
})();
"""


def aspetta_misura(browser, quante, secondi=60):
    limite = time.monotonic() + secondi
    while time.monotonic() < limite:
        tempi = browser.valuta("window.__tempi")
        if len(tempi) >= quante:
            return tempi[quante - 1]
        time.sleep(0.02)
    raise RuntimeError("la misura non arriva")


def apri(browser, pagina):
    apri_fino_alla_pausa(browser, pagina, SONDA)
    browser.valuta("window.__tempi = []")


def clic(browser, pulsante):
    browser.valuta(f"(document.getElementById('{pulsante}').click(), true)")


# La lezione rifatta si prepara un secondo e mezzo dopo la pausa (mentre
# lo studente legge): il primo passo si chiede dopo due secondi, come fa chi
# ha letto la schermata, o subito (e paga la partenza).
LEGGE_S = 2.0


def oggi(browser, pagina, con_passi, subito=False):
    """Un tasto alla schermata 2; poi, se la pagina ha i passi, un passo
    indietro, un altro, e uno avanti."""
    apri(browser, pagina)
    time.sleep(0.5)
    browser.premi_e_lascia(lettera("a"), tenuto=0.1)
    misure = {"tasto": aspetta_misura(browser, 1)}
    if con_passi:
        primo = "primo passo indietro, subito" if subito else "primo passo indietro"
        for numero, (nome, pulsante) in enumerate(((primo, "passo-prima"),
                                                   ("passo indietro", "passo-prima"),
                                                   ("passo avanti", "passo-dopo")), start=2):
            time.sleep(0.5 if subito or numero > 2 else LEGGE_S)
            clic(browser, pulsante)
            misure[nome] = aspetta_misura(browser, numero)
    browser.chiudi_scheda()
    return misure


def milione(browser, pagina):
    apri(browser, pagina)
    time.sleep(0.5)
    browser.premi_e_lascia(lettera("a"), tenuto=0.1)
    misure = {"tasto, col ciclo": aspetta_misura(browser, 1)}
    time.sleep(LEGGE_S)
    clic(browser, "passo-prima")
    misure["passo indietro, col ciclo rifatto"] = aspetta_misura(browser, 2)
    browser.chiudi_scheda()
    return misure


def main():
    argomenti = argparse.ArgumentParser(description=__doc__,
                                        formatter_class=argparse.RawDescriptionHelpFormatter)
    argomenti.add_argument("--cartella", default=os.path.join(RADICE, "build-web"))
    argomenti.add_argument("--prima", help="puntatori.html di un'altra versione")
    argomenti.add_argument("--volte", type=int, default=5)
    a = argomenti.parse_args()
    with tempfile.TemporaryDirectory() as cartella:
        vera = shutil.copy(os.path.join(a.cartella, "puntatori.html"), cartella)
        pagine = {"adesso": vera}
        if a.prima:
            pagine["prima"] = shutil.copy(a.prima, os.path.join(cartella, "prima.html"))
            for nome, pagina in pagine.items():
                print(f"byte, {nome}: {os.path.getsize(pagina)}")
            print(f"rapporto: {os.path.getsize(vera) / os.path.getsize(pagine['prima']):.3f}x")
        compila_lezioni(RADICE, os.path.join(cartella, "milione"), ["milione"])
        pagina_milione = os.path.join(cartella, "milione", "milione.html")
        tempi = {}
        with chromium() as browser:
            for giro in range(a.volte + 1):
                for nome, pagina in pagine.items():
                    misure = oggi(browser, pagina, nome == "adesso")
                    if nome == "adesso":
                        misure.update(oggi(browser, pagina, True, subito=True))
                        misure.update(milione(browser, pagina_milione))
                    # Il primo giro scalda il browser: non si conta.
                    for cosa, ms in misure.items():
                        if giro:
                            tempi.setdefault((nome, cosa), []).append(ms)
    for (nome, cosa), misure in tempi.items():
        print(f"{nome}, {cosa}: mediana {statistics.median(misure):.1f} ms "
              f"(minimo {min(misure):.1f}, massimo {max(misure):.1f})")
    mediana = {k: statistics.median(v) for k, v in tempi.items()}
    tasto = mediana[("adesso", "tasto")]
    for cosa in ("primo passo indietro", "primo passo indietro, subito", "passo indietro",
                 "passo avanti"):
        print(f"{cosa} contro il tasto: {mediana[('adesso', cosa)] / tasto:.2f}x")
    if ("prima", "tasto") in mediana:
        print(f"il tasto, adesso contro prima: {tasto / mediana[('prima', 'tasto')]:.2f}x")
    ciclo = mediana[("adesso", "passo indietro, col ciclo rifatto")]
    print("passo indietro col ciclo contro il tasto col ciclo: "
          f"{ciclo / mediana[('adesso', 'tasto, col ciclo')]:.2f}x")


if __name__ == "__main__":
    main()
