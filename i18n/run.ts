<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="de_DE">
<context>
    <name>run</name>
    <message>
        <source>Lese Datei &quot;%s&quot;.</source>
        <translation>Reading file &quot;%s&quot;.</translation>
    </message>
    <message>
        <source>Kopie der Originaldatei: &quot;%s&quot; (&quot;%s&quot; ist schon vergeben).</source>
        <translation>Copy of the original file: &quot;%s&quot; (&quot;%s&quot; is already taken).</translation>
    </message>
    <message>
        <source>Archivpasswort mit Nicht-ASCII-Zeichen: beim Öffnen in Windows-1252 eingeben.</source>
        <translation>Archive password with non-ASCII characters: enter them in Windows-1252 to open.</translation>
    </message>
    <message>
        <source>Datei &quot;%s&quot; nicht gefunden.</source>
        <translation>File &quot;%s&quot; not found.</translation>
    </message>
    <message>
        <source>Datei &quot;%s&quot; konnte nicht vollständig gelesen werden.</source>
        <translation>File &quot;%s&quot; could not be read to its end.</translation>
    </message>
    <message>
        <source>Datei &quot;%s&quot; ist zu groß für ein Journal und wird ausgelassen.</source>
        <translation>File &quot;%s&quot; is too large for a journal and is skipped.</translation>
    </message>
    <message>
        <source>Keine Dateien selektiert. Vorhang wird ausgelassen.</source>
        <translation>No files selected. Process skipped.</translation>
    </message>
    <message>
        <source>Starte Verarbeitung der selektierten Dateien</source>
        <translation>Starting to process the selected files</translation>
    </message>
    <message>
        <source>Die Dateien werden im Zielverzeichnis &quot;%s&quot; gespeichert</source>
        <translation>The files are saved in the destination folder &quot;%s&quot;</translation>
    </message>
    <message>
        <source>Die Verarbeitung wurde abgebrochen: %s</source>
        <translation>Processing was aborted: %s</translation>
    </message>
    <message>
        <source>Die Verarbeitung wurde vom Benutzer abgebrochen.</source>
        <translation>Processing was cancelled by the user.</translation>
    </message>
    <message>
        <source>Keine Journaldatei unterhalb von &quot;%s&quot; gefunden.</source>
        <translation>No journal file found below &quot;%s&quot;.</translation>
    </message>
    <message>
        <source>Extraktionsmodus</source>
        <translation>Extraction mode</translation>
    </message>
    <message>
        <source>Ausgabeordner: %s</source>
        <translation>Output folder: %s</translation>
    </message>
    <message>
        <source>Protokoll nicht gespeichert: &quot;%s&quot;</source>
        <translation>Log not saved: &quot;%s&quot;</translation>
    </message>
    <message>
        <source>Das Zielverzeichnis &quot;%s&quot; enthält Quelldateien und wird nicht geleert.</source>
        <translation>The destination folder &quot;%s&quot; holds source files and is not cleared.</translation>
    </message>
    <message>
        <source>Der Ordner &quot;%s&quot; kann nicht gelesen werden und wird übersprungen.</source>
        <translation>The folder &quot;%s&quot; cannot be read and is skipped.</translation>
    </message>
    <message>
        <source>Der Ordner &quot;%s&quot; enthält eine Ausgabe dieses Programms und wird nicht durchsucht.</source>
        <translation>The folder &quot;%s&quot; holds an export of this program and is not searched.</translation>
    </message>
    <message>
        <source>Das Zielverzeichnis &quot;%s&quot; ist eine Verknüpfung und wird nicht geleert.</source>
        <translation>The destination folder &quot;%s&quot; is a link and is not cleared.</translation>
    </message>
    <message>
        <source>Das Zielverzeichnis &quot;%s&quot; ist ein geschützter Ordner und wird nicht geleert.</source>
        <translation>The destination folder &quot;%s&quot; is a protected folder and is not cleared.</translation>
    </message>
    <message>
        <source>Das Zielverzeichnis &quot;%s&quot; wird von einem anderen Lauf beschrieben. Vorgang wird abgebrochen.</source>
        <translation>Another run is writing to the destination folder &quot;%s&quot;. The run is stopped.</translation>
    </message>
    <message>
        <source>Die Quelldatei &quot;%s&quot; konnte nicht nach &quot;%s&quot; kopiert werden.</source>
        <translation>The source file &quot;%s&quot; could not be copied to &quot;%s&quot;.</translation>
    </message>
    <message>
        <source>Das Zielverzeichnis &quot;%s&quot; liegt in einem Ordner oder enthält einen Ordner, in den gerade ein anderer Lauf schreibt: &quot;%s&quot;. Vorgang wird abgebrochen.</source>
        <translation>The destination folder &quot;%s&quot; lies inside, or holds, a folder another run is writing to: &quot;%s&quot;. The run is stopped.</translation>
    </message>
    <message>
        <source>Im Zielverzeichnis steht unter dem Namen der Sperrdatei &quot;%s&quot; keine gewöhnliche Datei. Vorgang wird abgebrochen.</source>
        <translation>In the destination folder, the name of the lock file &quot;%s&quot; is taken by something that is not a regular file. The run is stopped.</translation>
    </message>
    <message>
        <source>Die Quelldatei &quot;%s&quot; wird nicht nach &quot;%s&quot; kopiert: ein Ordner auf dem Weg ist eine Verknüpfung.</source>
        <translation>The source file &quot;%s&quot; is not copied to &quot;%s&quot;: a folder on the way is a link.</translation>
    </message>
    <message>
        <source>Datei &quot;%s&quot; ist keine gewöhnliche Datei und wird ausgelassen.</source>
        <translation>File &quot;%s&quot; is not a regular file and is skipped.</translation>
    </message>
    <message>
        <source>Die Einstellungsdatei &quot;%s&quot; ist keine gewöhnliche Datei und wird nicht gelesen; es gelten die Voreinstellungen.</source>
        <translation>The settings file &quot;%s&quot; is not a regular file and is not read; the defaults apply.</translation>
    </message>
    <message>
        <source>Der Eintrag &quot;%s&quot; kann nicht geprüft werden und wird übersprungen.</source>
        <translation>The entry &quot;%s&quot; cannot be examined and is skipped.</translation>
    </message>
    <message>
        <source>keine Berechtigung</source>
        <translation>permission denied</translation>
    </message>
    <message>
        <source>der Pfad ist länger, als das System zulässt</source>
        <translation>the path is longer than the system allows</translation>
    </message>
    <message>
        <source>Lesefehler</source>
        <translation>read error</translation>
    </message>
    <message>
        <source>Grund: %s.</source>
        <translation>Reason: %s.</translation>
    </message>
    <message>
        <source>Dieser Ordner ist eine Ausgabe dieses Programms. Die Suche nach Journaldateien übergeht ihn, damit seine RawData-Kopien nicht als Journale einer Karte gelesen werden.</source>
        <translation>This folder is an export of this program. The search for journal files passes it by, so that its RawData copies are never read as the journals of a card.</translation>
    </message>
    <message>
        <source>Kennzeichnet den Ordner als Ausgabe dieses Programms, damit er nie als Quelle gelesen wird</source>
        <translation>Marks the folder as an export of this program, so that it is never read as a source</translation>
    </message>
    <message>
        <source>Der persönliche Ordner &quot;%s&quot; existiert nicht; der Datenordner wird nicht angelegt (--data-dir wählt einen anderen).</source>
        <translation>The home folder &quot;%s&quot; does not exist; the data folder is not created (--data-dir chooses another one).</translation>
    </message>
    <message>
        <source>Der Datenordner &quot;%s&quot; kann nicht beschrieben werden: %s.</source>
        <translation>The data folder &quot;%s&quot; cannot be written: %s.</translation>
    </message>
    <message>
        <source>das Dateisystem ist schreibgeschützt</source>
        <translation>the file system is read-only</translation>
    </message>
    <message>
        <source>kein Platz mehr</source>
        <translation>no space left</translation>
    </message>
    <message>
        <source>der Ordner fehlt und lässt sich nicht anlegen</source>
        <translation>the folder is missing and cannot be created</translation>
    </message>
    <message>
        <source>die Datei wird größer, als das Dateisystem zulässt</source>
        <translation>the file grows larger than the file system allows</translation>
    </message>
    <message>
        <source>Die Datei &quot;%s&quot; kann nicht geschrieben werden: %s.</source>
        <translation>The file &quot;%s&quot; cannot be written: %s.</translation>
    </message>
    <message>
        <source>Die CSV-Dateien dieses Laufs bleiben im Datenordner: &quot;%s&quot;</source>
        <translation>The CSV files of this run are kept in the data folder: &quot;%s&quot;</translation>
    </message>
</context>
<context>
    <name>reports</name>
    <message>
        <source>Datentraegerueberlassung nach GDPdU</source>
        <translation>Data carrier handover under GDPdU</translation>
    </message>
    <message>
        <source>Datenträgerüberlassung</source>
        <translation>Data carrier handover</translation>
    </message>
    <message>
        <source>Bitte starten Sie die Anwendung XTROVO.EXE, um die komprimierten</source>
        <translation>Please start the application XTROVO.EXE to extract the compressed</translation>
    </message>
    <message>
        <source>und verschlüsselten Daten zu extrahieren.</source>
        <translation>and encrypted data.</translation>
    </message>
    <message>
        <source>XTROVO.EXE liegt diesen Daten nicht bei. Die .dtu-Dateien sind ZIP-Archive</source>
        <translation>XTROVO.EXE is not included with this data. The .dtu files are ZIP archives</translation>
    </message>
    <message>
        <source>mit AES-256-Verschlüsselung, die gängige Archivprogramme (z. B. 7-Zip) mit</source>
        <translation>with AES-256 encryption that common archive programs (such as 7-Zip) open</translation>
    </message>
    <message>
        <source>dem getrennt übergebenen Passwort öffnen.</source>
        <translation>with the password handed over separately.</translation>
    </message>
    <message>
        <source>Datei "%s" wurde verworfen.</source>
        <translation>File "%s" was discarded.</translation>
    </message>
    <message>
        <source>Nach dem Abbruch entfernt: "%s"</source>
        <translation>Removed after the break-off: "%s"</translation>
    </message>
    <message>
        <source>stammt nicht aus diesem Lauf; für einen Export einen leeren Ordner wählen oder den Ordner leeren lassen (--clear-dest-dir)</source>
        <translation>does not come from this run; choose an empty folder for an export or have the folder cleared (--clear-dest-dir)</translation>
    </message>
    <message>
        <source>Nicht Teil dieses Exports: "%s"</source>
        <translation>Not part of this export: "%s"</translation>
    </message>
    <message>
        <source>%d Befund(e).</source>
        <translation>%d finding(s).</translation>
    </message>
    <message>
        <source>Keine Tabelle geschrieben – nichts zu prüfen.</source>
        <translation>No table written – nothing to check.</translation>
    </message>
    <message>
        <source>Fertig: %s.</source>
        <translation>Finished: %s.</translation>
    </message>
    <message>
        <source>Verworfen: %s.</source>
        <translation>Discarded: %s.</translation>
    </message>
    <message>
        <source>Nicht begonnen: %s.</source>
        <translation>Not started: %s.</translation>
    </message>
    <message>
        <source>Prüfung: abgebrochen. Der Lauf wurde abgebrochen, der Export ist unvollständig.</source>
        <translation>Verification: cancelled. The run was cancelled, the export is incomplete.</translation>
    </message>
    <message>
        <source>Prüfung: abgebrochen. Die Verarbeitung brach ab, der Export ist unvollständig.</source>
        <translation>Verification: cancelled. The processing broke off, the export is incomplete.</translation>
    </message>
    <message>
        <source>Nicht Teil dieses Exports</source>
        <translation>Not part of this export</translation>
    </message>
    <message>
        <source>Diese Dateien lagen schon im Ordner; der Lauf hat sie nicht geschrieben, SHA256SUMS erfasst sie nicht.</source>
        <translation>These files were in the folder already; the run did not write them, SHA256SUMS does not cover them.</translation>
    </message>
    <message>
        <source>Ergebnis</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>verworfen: der Lauf wurde während dieses Journals abgebrochen</source>
        <translation>discarded: the run was cancelled while this journal was converted</translation>
    </message>
    <message>
        <source>Die Datei "%s" ist dieselbe wie "%s" und wird nur einmal verarbeitet.</source>
        <translation>The file "%s" is the same as "%s" and is converted once.</translation>
    </message>
    <message>
        <source>Das Zielverzeichnis "%%s" wurde nicht ganz geleert; es bleibt: %s</source>
        <translation>The destination folder "%%s" was not cleared completely; left: %s</translation>
    </message>
    <message>
        <source>Fingerabdruck des Exports (SHA-256 von SHA256SUMS): %s</source>
        <translation>Fingerprint of the export (SHA-256 of SHA256SUMS): %s</translation>
    </message>
    <message>
        <source>Ohne SHA256SUMS kein Fingerabdruck</source>
        <translation>Without SHA256SUMS there is no fingerprint</translation>
    </message>
    <message>
        <source>Der Fingerabdruck des Exports ist %s, nicht der übergebene %s</source>
        <translation>The export's fingerprint is %s, not the given %s</translation>
    </message>
    <message>
        <source>Fingerabdruck</source>
        <translation>Fingerprint</translation>
    </message>
    <message>
        <source>SHA-256 der Datei SHA256SUMS, die jede Datei des Exports erfasst; er steht am Ende der Ausgabe des Laufs und seines Sitzungsprotokolls, geht getrennt von den Daten zusammen mit dem Kennwort an den Empfänger und wird dort mit jornavo-cli verify --fingerprint FINGERABDRUCK ORDNER geprüft.</source>
        <translation>SHA-256 of the file SHA256SUMS, which covers every file of the export; it stands at the end of the run's output and of its session log, goes to the recipient together with the password, apart from the data, and is checked there with jornavo-cli verify --fingerprint FINGERPRINT FOLDER.</translation>
    </message>
    <message>
        <source>Archivpasswort aus der Datei "%s"</source>
        <translation>Archive password from the file "%s"</translation>
    </message>
    <message>
        <source>Bons pro Tag, in vier Stufen bis zum stärksten Tag (heller: weniger)</source>
        <translation>Receipts per day, in four steps up to the busiest day (lighter: fewer)</translation>
    </message>
    <message>
        <source>fehlender Tag</source>
        <translation>missing day</translation>
    </message>
    <message>
        <source>ohne Bon, nach den Lückenregeln nicht fehlend</source>
        <translation>no receipt, not missing under the gap rules</translation>
    </message>
    <message>
        <source>außerhalb des Zeitraums</source>
        <translation>outside the period</translation>
    </message>
    <message>
        <source>Seite</source>
        <translation>Page</translation>
    </message>
    <message>
        <source>von</source>
        <translation>of</translation>
    </message>
    <message>
        <source>%d Bon(s) ohne Datum (00000000)</source>
        <translation>%d receipt(s) without a date (00000000)</translation>
    </message>
    <message>
        <source>Außer der Reihe</source>
        <translation>Out of order</translation>
    </message>
    <message>
        <source>%d außer der Reihe</source>
        <translation>%d out of order</translation>
    </message>
    <message>
        <source>Diese Bonnummern stehen im Journal, nur nicht an ihrem Platz in der Folge; sie zählen nicht als fehlend.</source>
        <translation>These receipt numbers are in the journal, only not in their place in the sequence; they do not count as missing.</translation>
    </message>
    <message>
        <source>Nicht als fehlend gezählt</source>
        <translation>Not counted as missing</translation>
    </message>
    <message>
        <source>%d neben zurückgerufenem Bon oder An-/Abmeldung</source>
        <translation>%d beside a recall or sign-on/off</translation>
    </message>
    <message>
        <source>Diese Bonnummern fehlen im Journal; eine Lücke neben einem zurückgerufenen Bon oder einer Bediener-An- oder -Abmeldung zählt die Prüfung nicht als fehlend.</source>
        <translation>These receipt numbers are not in the journal; the check does not count a gap beside a recalled receipt or a supervisor sign-on or sign-off as missing.</translation>
    </message>
    <message>
        <source>Bons ohne Zeilen</source>
        <translation>Receipts without rows</translation>
    </message>
    <message>
        <source>%d Bon(s) ohne Zeilen im CSV</source>
        <translation>%d receipt(s) without rows in the CSV</translation>
    </message>
    <message>
        <source>Diese Bons stehen im Journal, drucken aber keine Zeile für das CSV (etwa eine Schubladenöffnung oder ein Info-Bon); ihre Nummern fehlen im CSV, nicht im Journal.</source>
        <translation>These receipts are in the journal but print no row for the CSV (a drawer opening or an info receipt, say); their numbers are absent from the CSV, not from the journal.</translation>
    </message>
</context>
</TS>
