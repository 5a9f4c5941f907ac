<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="de_DE">
<context>
    <name>verify</name>
    <message>
        <source>%d Tabelle(n) nach &quot;%s&quot; entpackt</source>
        <translation>%d table(s) extracted to &quot;%s&quot;</translation>
    </message>
    <message>
        <source>%d Zeile(n) ohne Datum (00000000)</source>
        <translation>%d row(s) without a date (00000000)</translation>
    </message>
    <message>
        <source>%d fehlen</source>
        <translation>%d missing</translation>
    </message>
    <message>
        <source>%d gesamt, %d umsatzrelevant, %d geschrieben, %d Kopien übersprungen</source>
        <translation>%d in all, %d relevant to turnover, %d written, %d copies skipped</translation>
    </message>
    <message>
        <source>%d weitere Befunde nicht einzeln aufgeführt</source>
        <translation>%d further findings not listed one by one</translation>
    </message>
    <message>
        <source>%s: die Datei der Tabelle fehlt</source>
        <translation>%s: the table's file is missing</translation>
    </message>
    <message>
        <source>%s: kann nicht geschrieben werden</source>
        <translation>%s: cannot be written</translation>
    </message>
    <message>
        <source>... und %d weitere</source>
        <translation>... and %d more</translation>
    </message>
    <message>
        <source>Apr</source>
        <translation>Apr</translation>
    </message>
    <message>
        <source>Aug</source>
        <translation>Aug</translation>
    </message>
    <message>
        <source>Ausgabeordner</source>
        <translation>Output folder</translation>
    </message>
    <message>
        <source>Befund</source>
        <translation>Finding</translation>
    </message>
    <message>
        <source>Befunde</source>
        <translation>Findings</translation>
    </message>
    <message>
        <source>Beschreibung der Tabellen nach GDPdU: Spalten, Typen, Zeitraum</source>
        <translation>GDPdU description of the tables: columns, types, period</translation>
    </message>
    <message>
        <source>Bon</source>
        <translation>receipt</translation>
    </message>
    <message>
        <source>Bonnummern</source>
        <translation>Receipt numbers</translation>
    </message>
    <message>
        <source>Bons</source>
        <translation>Receipts</translation>
    </message>
    <message>
        <source>Bons pro Tag (heller: weniger)</source>
        <translation>Receipts per day (lighter: fewer)</translation>
    </message>
    <message>
        <source>CSV-Journal einer Kasse als ZIP-Archiv, mit AES-256 verschlüsselt</source>
        <translation>CSV journal of a register as a ZIP archive, AES-256 encrypted</translation>
    </message>
    <message>
        <source>CSV-Journal einer Kasse, unverschlüsselt</source>
        <translation>CSV journal of a register, not encrypted</translation>
    </message>
    <message>
        <source>Das Archiv enthält %s Einträge statt einem</source>
        <translation>The archive holds %s entries instead of one</translation>
    </message>
    <message>
        <source>Das Archiv ist beschädigt (%s)</source>
        <translation>The archive is damaged (%s)</translation>
    </message>
    <message>
        <source>Das Archiv ist nicht mit AES-256 verschlüsselt</source>
        <translation>The archive is not encrypted with AES-256</translation>
    </message>
    <message>
        <source>Das Archiv lässt sich nicht öffnen (%s)</source>
        <translation>The archive cannot be opened (%s)</translation>
    </message>
    <message>
        <source>Das Kennwort öffnet das Archiv nicht</source>
        <translation>The password does not open the archive</translation>
    </message>
    <message>
        <source>Datei</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Dateien des Exports</source>
        <translation>Files of the export</translation>
    </message>
    <message>
        <source>Datenlieferant</source>
        <translation>Data supplier</translation>
    </message>
    <message>
        <source>Der Eintrag im Archiv heißt &quot;%s&quot; statt wie die Tabelle</source>
        <translation>The archive's entry is named &quot;%s&quot; instead of as the table</translation>
    </message>
    <message>
        <source>Der Export wurde geprüft: bestanden.</source>
        <translation>The export was checked: passed.</translation>
    </message>
    <message>
        <source>Der Exportordner existiert nicht</source>
        <translation>The export folder does not exist</translation>
    </message>
    <message>
        <source>Der Ordner &quot;%s&quot; ist nicht leer (--force schreibt trotzdem hinein)</source>
        <translation>The folder &quot;%s&quot; is not empty (--force writes into it anyway)</translation>
    </message>
    <message>
        <source>Der Ordner &quot;%s&quot; lässt sich nicht anlegen</source>
        <translation>The folder &quot;%s&quot; cannot be created</translation>
    </message>
    <message>
        <source>Der Ordner &quot;%s&quot; lässt sich nicht lesen</source>
        <translation>The folder &quot;%s&quot; cannot be read</translation>
    </message>
    <message>
        <source>Der Pfad &quot;%s&quot; liegt außerhalb des Exportordners</source>
        <translation>The path &quot;%s&quot; lies outside the export folder</translation>
    </message>
    <message>
        <source>Der Zeitraum ist zu lang für die Kalenderansicht.</source>
        <translation>The period is too long for the calendar view.</translation>
    </message>
    <message>
        <source>Der Zielordner ist der Exportordner oder liegt darin; der Export bleibt unverändert.</source>
        <translation>The target folder is the export folder or lies inside it; the export stays unchanged.</translation>
    </message>
    <message>
        <source>Der letzte Datensatz endet ohne Zeilenende</source>
        <translation>The last record ends without a line end</translation>
    </message>
    <message>
        <source>Dez</source>
        <translation>Dec</translation>
    </message>
    <message>
        <source>Di</source>
        <translation>Tue</translation>
    </message>
    <message>
        <source>Die Datei &quot;%s&quot; konnte nicht geschrieben werden.</source>
        <translation>The file &quot;%s&quot; could not be saved.</translation>
    </message>
    <message>
        <source>Die Datei der Tabelle %s fehlt (weder %s noch %s)</source>
        <translation>The file of table %s is missing (neither %s nor %s)</translation>
    </message>
    <message>
        <source>Die Datei lässt sich nicht lesen</source>
        <translation>The file cannot be read</translation>
    </message>
    <message>
        <source>Die Kopfzeile stimmt nicht mit den Spaltennamen überein</source>
        <translation>The header row does not match the column names</translation>
    </message>
    <message>
        <source>Die Kopie weicht von den gelesenen Quelldaten ab (SHA-256)</source>
        <translation>The copy differs from the source bytes that were read (SHA-256)</translation>
    </message>
    <message>
        <source>Die Prüfsumme stimmt nicht (SHA-256)</source>
        <translation>The checksum does not match (SHA-256)</translation>
    </message>
    <message>
        <source>Die Prüfung lässt sich jederzeit wiederholen: jornavo-cli verify ORDNER; die Prüfsummen allein mit sha256sum -c SHA256SUMS.</source>
        <translation>The check can be repeated at any time: jornavo-cli verify FOLDER; the checksums alone with sha256sum -c SHA256SUMS.</translation>
    </message>
    <message>
        <source>Die Tabelle %s nennt keinen einfachen Dateinamen: &quot;%s&quot;</source>
        <translation>Table %s does not name a plain file name: &quot;%s&quot;</translation>
    </message>
    <message>
        <source>Die veröffentlichte GDPdU-DTD, gegen die index.xml gilt</source>
        <translation>The published GDPdU DTD that index.xml is valid against</translation>
    </message>
    <message>
        <source>Dieses Prüfprotokoll</source>
        <translation>This check report</translation>
    </message>
    <message>
        <source>Do</source>
        <translation>Thu</translation>
    </message>
    <message>
        <source>Erstellt am</source>
        <translation>Created</translation>
    </message>
    <message>
        <source>Extraktionsprogramm für Windows</source>
        <translation>Extraction program for Windows</translation>
    </message>
    <message>
        <source>Feb</source>
        <translation>Feb</translation>
    </message>
    <message>
        <source>Fehlende Bonnummern</source>
        <translation>Missing receipt numbers</translation>
    </message>
    <message>
        <source>Fehlende Tage</source>
        <translation>Missing days</translation>
    </message>
    <message>
        <source>Fehler</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Fr</source>
        <translation>Fri</translation>
    </message>
    <message>
        <source>Frühere Fassung eines CSV-Journals</source>
        <translation>Earlier version of a CSV journal</translation>
    </message>
    <message>
        <source>Geprüft wurde der Export so, wie er auf dem Datenträger steht: index.xml gegen die DTD, jedes Archiv mit dem Kennwort, jede Zeile und jeder Wert gegen die erklärten Spalten, jede Tabelle Zeile für Zeile gegen eine neue Umwandlung ihrer RawData-Kopie, der Gültigkeitszeitraum und die SHA-256-Prüfsummen.</source>
        <translation>The export was checked as it stands on disk: index.xml against the DTD, every archive with the password, every row and value against the declared columns, every table row by row against a new conversion of its RawData copy, the validity range and the SHA-256 checksums.</translation>
    </message>
    <message>
        <source>Gültigkeitszeitraum in index.xml %s bis %s ist kein Zeitraum</source>
        <translation>Validity in index.xml %s to %s is no date range</translation>
    </message>
    <message>
        <source>Gültigkeitszeitraum in index.xml %s bis %s reicht über die Zeilen hinaus (%s bis %s)</source>
        <translation>Validity in index.xml %s to %s reaches beyond the rows (%s to %s)</translation>
    </message>
    <message>
        <source>Gültigkeitszeitraum in index.xml %s bis %s, in den Daten %s bis %s</source>
        <translation>Validity in index.xml %s to %s, in the data %s to %s</translation>
    </message>
    <message>
        <source>Hinweis</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Hinweis für den Prüfer</source>
        <translation>Note for the auditor</translation>
    </message>
    <message>
        <source>In SHA256SUMS genannt, aber nicht vorhanden</source>
        <translation>Listed in SHA256SUMS but not present</translation>
    </message>
    <message>
        <source>Inhalt</source>
        <translation>Contents</translation>
    </message>
    <message>
        <source>Jan</source>
        <translation>Jan</translation>
    </message>
    <message>
        <source>Journal</source>
        <translation>Journal</translation>
    </message>
    <message>
        <source>Journale</source>
        <translation>Journals</translation>
    </message>
    <message>
        <source>Jul</source>
        <translation>Jul</translation>
    </message>
    <message>
        <source>Jun</source>
        <translation>Jun</translation>
    </message>
    <message>
        <source>Kassenmodell</source>
        <translation>Register model</translation>
    </message>
    <message>
        <source>Kopie einer Quelldatei</source>
        <translation>Copy of a source file</translation>
    </message>
    <message>
        <source>Kopie im Export</source>
        <translation>Copy in the export</translation>
    </message>
    <message>
        <source>Mai</source>
        <translation>May</translation>
    </message>
    <message>
        <source>Mi</source>
        <translation>Wed</translation>
    </message>
    <message>
        <source>Mo</source>
        <translation>Mon</translation>
    </message>
    <message>
        <source>Mär</source>
        <translation>Mar</translation>
    </message>
    <message>
        <source>Nicht in SHA256SUMS erfasst</source>
        <translation>Not covered by SHA256SUMS</translation>
    </message>
    <message>
        <source>Nov</source>
        <translation>Nov</translation>
    </message>
    <message>
        <source>Okt</source>
        <translation>Oct</translation>
    </message>
    <message>
        <source>Programm</source>
        <translation>Program</translation>
    </message>
    <message>
        <source>Prüfprotokoll</source>
        <translation>Check report</translation>
    </message>
    <message>
        <source>Prüfprotokoll des Datenexports</source>
        <translation>Check report of the data export</translation>
    </message>
    <message>
        <source>Prüfprotokoll: &quot;%s&quot;</source>
        <translation>Check report: &quot;%s&quot;</translation>
    </message>
    <message>
        <source>Prüfung: abgebrochen. Die Prüfung wurde abgebrochen, der Export ist nicht vollständig geprüft.</source>
        <translation>Verification: cancelled. The verification was cancelled, the export is not fully verified.</translation>
    </message>
    <message>
        <source>Prüfung bestanden: keine Befunde</source>
        <translation>Verification passed: no findings</translation>
    </message>
    <message>
        <source>Prüfung des Exports</source>
        <translation>Verification of the export</translation>
    </message>
    <message>
        <source>Prüfung nicht bestanden: %d Befund(e)</source>
        <translation>Verification failed: %d finding(s)</translation>
    </message>
    <message>
        <source>Quelldatei</source>
        <translation>Source file</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>Resets</source>
        <translation>Resets</translation>
    </message>
    <message>
        <source>SHA-256-Prüfsummen aller Dateien (prüfbar mit sha256sum -c SHA256SUMS)</source>
        <translation>SHA-256 checksums of every file (check with sha256sum -c SHA256SUMS)</translation>
    </message>
    <message>
        <source>SHA256SUMS fehlt</source>
        <translation>SHA256SUMS is missing</translation>
    </message>
    <message>
        <source>Sa</source>
        <translation>Sat</translation>
    </message>
    <message>
        <source>Sep</source>
        <translation>Sep</translation>
    </message>
    <message>
        <source>Sitzungsprotokoll des Laufs</source>
        <translation>Session log of the run</translation>
    </message>
    <message>
        <source>So</source>
        <translation>Sun</translation>
    </message>
    <message>
        <source>Tabellendatei</source>
        <translation>Table file</translation>
    </message>
    <message>
        <source>Tag ohne Bon</source>
        <translation>Day without receipts</translation>
    </message>
    <message>
        <source>Tag ohne Bon (fehlt)</source>
        <translation>Day without receipts (missing)</translation>
    </message>
    <message>
        <source>Unveränderte Kopie der Quelldatei &quot;%s&quot;</source>
        <translation>Unchanged copy of the source file &quot;%s&quot;</translation>
    </message>
    <message>
        <source>Warnung</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Warnungen und Fehler</source>
        <translation>Warnings and errors</translation>
    </message>
    <message>
        <source>Weitere Datei im Ausgabeordner</source>
        <translation>Other file in the output folder</translation>
    </message>
    <message>
        <source>Zeile %d hat %d Felder statt %d</source>
        <translation>Row %d has %d fields instead of %d</translation>
    </message>
    <message>
        <source>Zeile %d ist keine Prüfsummenzeile</source>
        <translation>Line %d is not a checksum line</translation>
    </message>
    <message>
        <source>Zeile %d, Spalte %s: &quot;%s&quot; ist kein Wert vom Typ %s</source>
        <translation>Row %d, column %s: &quot;%s&quot; is not a value of type %s</translation>
    </message>
    <message>
        <source>Zeile %d: Textbegrenzer nicht richtig geschlossen</source>
        <translation>Row %d: text encapsulator not closed properly</translation>
    </message>
    <message>
        <source>Zeitraum</source>
        <translation>Period</translation>
    </message>
    <message>
        <source>index.xml beschreibt keine Tabelle</source>
        <translation>index.xml describes no table</translation>
    </message>
    <message>
        <source>index.xml fehlt; %d Archiv(e) im Ordner sind durch nichts beschrieben</source>
        <translation>index.xml is missing; %d archive(s) in the folder are described by nothing</translation>
    </message>
    <message>
        <source>Kein CSV-Journal im Ordner</source>
        <translation>No CSV journal in the folder</translation>
    </message>
    <message>
        <source>index.xml fehlt</source>
        <translation>index.xml is missing</translation>
    </message>
    <message>
        <source>index.xml fehlt oder ist nicht lesbar</source>
        <translation>index.xml is missing or cannot be read</translation>
    </message>
    <message>
        <source>index.xml: &quot;%s&quot; ist kein einfacher Dateiname</source>
        <translation>index.xml: &quot;%s&quot; is not a plain file name</translation>
    </message>
    <message>
        <source>keine</source>
        <translation>none</translation>
    </message>
    <message>
        <source>keine (die Kopie ist fehlgeschlagen)</source>
        <translation>none (the copy failed)</translation>
    </message>
    <message>
        <source>nicht erkannt</source>
        <translation>not recognised</translation>
    </message>
    <message>
        <source>ohne Datum</source>
        <translation>no date</translation>
    </message>
    <message>
        <source>siehe gobdlog.txt</source>
        <translation>see gobdlog.txt</translation>
    </message>
    <message>
        <source>Die Tabelle %s nennt keine Kopie ihrer Quelldaten (RawData); sie lässt sich nicht nachrechnen</source>
        <translation>Table %s names no copy of its source data (RawData); it cannot be re-derived</translation>
    </message>
    <message>
        <source>Die Quelldaten %s der Tabelle fehlen oder sind keine Datei</source>
        <translation>The table's source data %s are missing or not a file</translation>
    </message>
    <message>
        <source>sie lässt sich nicht vollständig lesen</source>
        <translation>it cannot be read to its end</translation>
    </message>
    <message>
        <source>%d Zeilen in der Tabelle, %d aus den Quelldaten</source>
        <translation>%d rows in the table, %d from the source data</translation>
    </message>
    <message>
        <source>sie ergeben keine Tabelle</source>
        <translation>they yield no table</translation>
    </message>
    <message>
        <source>Die Quelldaten %s lassen sich nicht nachrechnen: %s</source>
        <translation>The source data %s cannot be re-derived: %s</translation>
    </message>
    <message>
        <source>Zeile %d (Bon %d) stimmt nicht mit den Quelldaten %s überein: in der Tabelle &quot;%s&quot;, nachgerechnet &quot;%s&quot; (%s)</source>
        <translation>Row %d (receipt %d) does not match the source data %s: in the table &quot;%s&quot;, re-derived &quot;%s&quot; (%s)</translation>
    </message>
    <message>
        <source>Die Tabelle endet vor Zeile %d (Bon %d), die die Quelldaten %s noch ergeben: &quot;%s&quot; (%s)</source>
        <translation>The table ends before row %d (receipt %d), which the source data %s still yield: &quot;%s&quot; (%s)</translation>
    </message>
    <message>
        <source>Die Tabelle geht nach dem letzten Bon (%d) der Quelldaten %s weiter, ab Zeile %d: &quot;%s&quot; (%s)</source>
        <translation>The table goes on after the last receipt (%d) of the source data %s, from row %d: &quot;%s&quot; (%s)</translation>
    </message>
    <message>
        <source>Gültigkeitszeitraum in index.xml %s bis %s, aus den Quelldaten %s bis %s</source>
        <translation>Validity in index.xml %s to %s, from the source data %s to %s</translation>
    </message>
    <message>
        <source>Der Dateiname %s gehört nicht zur Tabelle %s</source>
        <translation>The file name %s does not belong to table %s</translation>
    </message>
    <message>
        <source>Die Spalten der Tabelle weichen ab Spalte %d (%s) von denen einer Umwandlung ab</source>
        <translation>The table's columns differ from those of a conversion from column %d (%s) on</translation>
    </message>
    <message>
        <source>Datensätze</source>
        <translation>Records</translation>
    </message>
    <message>
        <source>Datensätze %llu bis %llu (Byte %llu bis %llu)</source>
        <translation>Records %llu to %llu (bytes %llu to %llu)</translation>
    </message>
    <message>
        <source>Beschädigt übersprungen</source>
        <translation>Skipped as damaged</translation>
    </message>
    <message>
        <source>%s nennt keine Kopie der Quelldaten (RawData) dieses CSV-Journals; es lässt sich nicht nachrechnen</source>
        <translation>%s names no copy of the source data (RawData) of this CSV journal; it cannot be re-derived</translation>
    </message>
    <message>
        <source>Die Umwandlung zählte &quot;%s&quot;, nachgerechnet aus den Quelldaten %s &quot;%s&quot;</source>
        <translation>The conversion counted &quot;%s&quot;, re-derived from the source data %s &quot;%s&quot;</translation>
    </message>
    <message>
        <source>Das Prüfprotokoll hat nicht die Form, die dieses Programm schreibt</source>
        <translation>The check report is not in the form this program writes</translation>
    </message>
    <message>
        <source>Das Sitzungsprotokoll fehlt oder ist keine gewöhnliche Datei; die Zahlen der Journale lassen sich nicht abgleichen</source>
        <translation>The session log is missing or not a regular file; the journals' figures cannot be compared</translation>
    </message>
    <message>
        <source>gobdlog.txt nennt das Journal der Tabelle nicht (&quot;%s&quot;)</source>
        <translation>gobdlog.txt does not name the table's journal (&quot;%s&quot;)</translation>
    </message>
    <message>
        <source>gobdlog.txt gibt an &quot;%s&quot;, nachgerechnet aus den Quelldaten &quot;%s&quot;</source>
        <translation>gobdlog.txt states &quot;%s&quot;, re-derived from the source data &quot;%s&quot;</translation>
    </message>
    <message>
        <source>nichts</source>
        <translation>nothing</translation>
    </message>
    <message>
        <source>Das Prüfprotokoll fehlt, ist keine gewöhnliche Datei oder zu groß; die Zahlen der Journale lassen sich nicht abgleichen</source>
        <translation>The check report is missing, not a regular file or too large; the journals' figures cannot be compared</translation>
    </message>
    <message>
        <source>Das Prüfprotokoll führt kein Journal mit dieser Tabelle</source>
        <translation>The check report lists no journal with this table</translation>
    </message>
    <message>
        <source>Das Prüfprotokoll nennt als Kopie der Quelldaten &quot;%s&quot;, die Tabelle aber %s</source>
        <translation>The check report names &quot;%s&quot; as the copy of the source data, the table however %s</translation>
    </message>
    <message>
        <source>Das Prüfprotokoll gibt an &quot;%s&quot;, nachgerechnet aus den Quelldaten %s &quot;%s&quot;</source>
        <translation>The check report states &quot;%s&quot;, re-derived from the source data %s &quot;%s&quot;</translation>
    </message>
    <message>
        <source>Das Prüfprotokoll führt ein Journal mit der Tabelle %s, die der Export nicht hat</source>
        <translation>The check report lists a journal with table %s, which the export does not hold</translation>
    </message>
    <message>
        <source>RawData-Kopie, die zu keiner Tabelle dieses Exports gehört</source>
        <translation>RawData copy not belonging to any table of this export</translation>
    </message>
</context>
</TS>
