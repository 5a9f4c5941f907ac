<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="de_DE">
<context>
    <name>reports</name>
    <message>
        <source>Folgenummer</source>
        <translation>Sequence no</translation>
    </message>
    <message>
        <source>Kasse</source>
        <translation>Register</translation>
    </message>
    <message>
        <source>Maschine</source>
        <translation>Machine</translation>
    </message>
    <message>
        <source>Datum</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Uhrzeit</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Bonnummer</source>
        <translation>Receipt no</translation>
    </message>
    <message>
        <source>Modus</source>
        <translation>Mode</translation>
    </message>
    <message>
        <source>Modusbezeichnung</source>
        <translation>Mode name</translation>
    </message>
    <message>
        <source>Bedienercode</source>
        <translation>Clerk code</translation>
    </message>
    <message>
        <source>Bedienername</source>
        <translation>Clerk name</translation>
    </message>
    <message>
        <source>GLU-Code</source>
        <translation>GLU code</translation>
    </message>
    <message>
        <source>Zeile</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>Transaktion</source>
        <translation>Transaction</translation>
    </message>
    <message>
        <source>Transaktionsbezeichnung</source>
        <translation>Transaction name</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Codename</source>
        <translation>Code name</translation>
    </message>
    <message>
        <source>Warengruppe</source>
        <translation>Department</translation>
    </message>
    <message>
        <source>Menge</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>Einzelbetrag</source>
        <translation>Unit price</translation>
    </message>
    <message>
        <source>Betrag</source>
        <translation>Amount</translation>
    </message>
    <message>
        <source>Steuerkennzeichen</source>
        <translation>Tax mark</translation>
    </message>
    <message>
        <source>Postenstorno</source>
        <translation>Item void</translation>
    </message>
    <message>
        <source>Retoure</source>
        <translation>Return</translation>
    </message>
    <message>
        <source>Rückgabe</source>
        <translation>Refund</translation>
    </message>
    <message>
        <source>Flaschenrückgabe</source>
        <translation>Bottle return</translation>
    </message>
    <message>
        <source>Training</source>
        <translation>Training</translation>
    </message>
    <message>
        <source>VIP-Verkauf</source>
        <translation>VIP sale</translation>
    </message>
    <message>
        <source>Bonkopie</source>
        <translation>Receipt copy</translation>
    </message>
    <message>
        <source>Recall</source>
        <translation>Recall</translation>
    </message>
    <message>
        <source>Rechnung</source>
        <translation>Invoice</translation>
    </message>
    <message>
        <source>SIGNON</source>
        <translation>SIGNON</translation>
    </message>
    <message>
        <source>SIGNOFF</source>
        <translation>SIGNOFF</translation>
    </message>
    <message>
        <source>Elektronisches Journal</source>
        <translation>Electronic journal</translation>
    </message>
    <message>
        <source>Quelldaten</source>
        <translation>source data</translation>
    </message>
    <message>
        <source>Die Bonnummern sind unvollständig: Es fehlen %d Bon(s)</source>
        <translation>The receipt numbers are incomplete: %d receipt(s) missing</translation>
    </message>
    <message>
        <source>Fehlende Bonnummern:</source>
        <translation>Missing receipt numbers:</translation>
    </message>
    <message>
        <source>Der Datumsbereich ist unvollständig: Es fehlen %d Tage(e)</source>
        <translation>The date range is incomplete: %d day(s) missing</translation>
    </message>
    <message>
        <source>Es kann vorkommen, dass z.B. nach Master-Reset das Datum des ersten Bons nicht gesetzt ist, so dass der Datumsbereich scheinbar unvollständig ist.</source>
        <translation>It can happen, e.g. after a master reset, that the date of the first receipt is not set, so that the date range only seems incomplete.</translation>
    </message>
    <message>
        <source>Das älteste ermittelte Datum ist: %s</source>
        <translation>The oldest date found is: %s</translation>
    </message>
    <message>
        <source>Es handelt sich ausschließlich um Sonntage.</source>
        <translation>They are all Sundays.</translation>
    </message>
    <message>
        <source>Fehlende Tage:</source>
        <translation>Missing days:</translation>
    </message>
</context>
<context>
    <name>analyzer</name>
    <message>
        <source>Diese Daten sind mit einer Kasse erstellt worden, die sich nicht im deutschen Fiskalmodus befindet.</source>
        <translation>This data was created with a cash register that is not in German fiscal mode.</translation>
    </message>
    <message>
        <source>Sie finden die Anleitung zur Einstellung der GoBD-Verordnung hinsichtlich Registrierkassen auf dem zweiseitigen Hinweisblatt,</source>
        <translation>You will find the instructions for setting up the register for the GoBD regulation on the two-page information sheet</translation>
    </message>
    <message>
        <source>das der Kasse bei Auslieferung beiliegt.</source>
        <translation>that comes with the register on delivery.</translation>
    </message>
    <message>
        <source>Ungültiges Kassenmodell. Vorgang wird ausgelassen.</source>
        <translation>Invalid register model. The file is skipped.</translation>
    </message>
    <message>
        <source>Hinweis für Zeile %d: %s</source>
        <translation>Note for line %d: %s</translation>
    </message>
    <message>
        <source>Kassenmodell: %s</source>
        <translation>Register model: %s</translation>
    </message>
    <message>
        <source>Datum: %s</source>
        <translation>Date: %s</translation>
    </message>
    <message>
        <source>Datumsbereich: %s - %s</source>
        <translation>Date range: %s - %s</translation>
    </message>
    <message>
        <source>Gesamtanzahl Bons: %d</source>
        <translation>Total receipts: %d</translation>
    </message>
    <message>
        <source>Es wurden keine Bons identifiziert</source>
        <translation>No receipts were identified</translation>
    </message>
    <message>
        <source>Umsatzrelevante Bons: %d</source>
        <translation>Sales-relevant receipts: %d</translation>
    </message>
    <message>
        <source>Es sind keine umsatzrelevanten Bons vorhanden.</source>
        <translation>There are no sales-relevant receipts.</translation>
    </message>
    <message>
        <source>Schreibe Zieldatei &quot;%s&quot;</source>
        <translation>Writing target file &quot;%s&quot;</translation>
    </message>
    <message>
        <source>Die Datei endet mit %d Bytes ohne Zeilenende (ein unvollständiger Datensatz); sie sind nur in der Kopie unter RawData enthalten.</source>
        <translation>The file ends with %d bytes without a line end (an incomplete record); they are kept in the RawData copy only.</translation>
    </message>
    <message>
        <source>Nicht jeder Datensatz ist einem Bon zugeordnet.</source>
        <translation>Not every record is accounted for.</translation>
    </message>
    <message>
        <source>Datensätze: %d gelesen = %d Bonköpfe + %d in Zeilen + %d Zeilendaten + %d in ausgelassenen Kopien + %d ohne eigene Zeile + %d beschädigt übersprungen</source>
        <translation>Records: %d read = %d receipt headers + %d in rows + %d line data + %d in copies left out + %d without a row of their own + %d skipped as damaged</translation>
    </message>
    <message>
        <source>, dazu ein unvollständiger Rest von %d Bytes</source>
        <translation>, and an incomplete remainder of %d bytes</translation>
    </message>
    <message>
        <source>Als wiederholte Kopie ausgelassene Bons: %d</source>
        <translation>Receipts left out as repeated copies: %d</translation>
    </message>
</context>
</TS>
