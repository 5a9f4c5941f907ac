// RunJournals -- small journals of two register models, and the CSV rows they must give.
#pragma once

#include <string>
#include <vector>

#include "support/JournalBuilder.h"
#include "util/UnitFormat.h"

namespace jornavo::test {

// A version-information receipt naming the model, then registration receipts numbered
// `numbers`, each paid with one cash line of 12,50.
inline std::vector<std::string> CashJournal(TModelType model, const std::string& modelText,
                                            const std::vector<uint32_t>& numbers) {
  JournalBuilder j(model);
  j.Receipt({.mode = 9, .ccno = 1}).Line("VERSION").Line("INFO").Line(modelText + " V1.2!");
  for (uint32_t number : numbers) {
    j.Receipt({.mode = 0, .ccno = number, .clerk = 3})
        .Line("MUSTERLADEN")
        .Line("BED. ANNA")
        .Line("BAR                     12,50", 0x1201);
  }
  return j.Records();
}

// The one CSV row of a registration receipt of CashJournal: 23.03.2021 10:30, machine 1,
// clerk 3 "ANNA", line 1 with the cash code 0x1201 (4609) and the amount 12.50.
inline std::string CashRow(uint32_t number) {
  return Format(
      "210323103000%04u;0;1;20210323;10:30;%u;0;\"REG\";3;\"ANNA\";0;1;4609;\"BAR\";0;\" \";"
      "0;0.000;0.00;12.50;\" \";0;0;0;0;0;0;0;0;0",
      number, number);
}

// The header row of an extraction-mode CSV in German (Windows-1252).
inline std::string GermanHeaderRow() {
  return "\"Folgenummer\";\"Kasse\";\"Maschine\";\"Datum\";\"Uhrzeit\";\"Bonnummer\";\"Modus\";"
         "\"Modusbezeichnung\";\"Bedienercode\";\"Bedienername\";\"GLU-Code\";\"Zeile\";"
         "\"Transaktion\";\"Transaktionsbezeichnung\";\"Code\";\"Codename\";\"Warengruppe\";"
         "\"Menge\";\"Einzelbetrag\";\"Betrag\";\"Steuerkennzeichen\";\"Postenstorno\";"
         "\"Retoure\";\"R\xFC"
         "ckgabe\";\"Flaschenr\xFC"
         "ckgabe\";\"Training\";\"VIP-Verkauf\";\"Bonkopie\";\"Recall\";\"Rechnung\";";
}

}  // namespace jornavo::test
