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
        <source>Befund</source>
        <translation>Finding</translation>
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
        <source>Der Eintrag im Archiv heißt &quot;%s&quot; statt wie die Tabelle</source>
        <translation>The archive's entry is named &quot;%s&quot; instead of as the table</translation>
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
        <source>Der Zielordner ist der Exportordner oder liegt darin; der Export bleibt unverändert.</source>
        <translation>The target folder is the export folder or lies inside it; the export stays unchanged.</translation>
    </message>
    <message>
        <source>Der letzte Datensatz endet ohne Zeilenende</source>
        <translation>The last record ends without a line end</translation>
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
        <source>Die Tabelle %s nennt keinen einfachen Dateinamen: &quot;%s&quot;</source>
        <translation>Table %s does not name a plain file name: &quot;%s&quot;</translation>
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
        <source>In SHA256SUMS genannt, aber nicht vorhanden</source>
        <translation>Listed in SHA256SUMS but not present</translation>
    </message>
    <message>
        <source>Nicht in SHA256SUMS erfasst</source>
        <translation>Not covered by SHA256SUMS</translation>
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
        <source>SHA256SUMS fehlt</source>
        <translation>SHA256SUMS is missing</translation>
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
        <source>index.xml beschreibt keine Tabelle</source>
        <translation>index.xml describes no table</translation>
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
</context>
</TS>
