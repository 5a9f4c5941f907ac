<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="de_DE">
<context>
    <name>ui</name>
    <message>
        <source>&amp;Ja</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>&amp;Nein</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>&amp;Abbrechen</source>
        <translation>&amp;Abort</translation>
    </message>
    <message>
        <source>&amp;Wiederholen</source>
        <translation>&amp;Retry</translation>
    </message>
    <message>
        <source>&amp;Ignorieren</source>
        <translation>&amp;Ignore</translation>
    </message>
    <message>
        <source>&amp;Alle</source>
        <translation>&amp;All</translation>
    </message>
    <message>
        <source>&amp;Alle Nein</source>
        <translation>N&amp;o to All</translation>
    </message>
    <message>
        <source>A&amp;lle Ja</source>
        <translation>Yes to &amp;All</translation>
    </message>
    <message>
        <source>&amp;Hilfe</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>S&amp;chließen</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Warnung</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Fehler</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Informationen</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Bestätigen</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>Windows 7</source>
        <translation>Windows 7</translation>
    </message>
    <message>
        <source>Office 2010 schwarz</source>
        <translation>Office 2010 black</translation>
    </message>
    <message>
        <source>Snowleopard</source>
        <translation>Snowleopard</translation>
    </message>
    <message>
        <source>Ubuntu</source>
        <translation>Ubuntu</translation>
    </message>
    <message>
        <source>Oberfläche auswählen</source>
        <translation>Select appearance</translation>
    </message>
    <message>
        <source>Mithilfe dieses Assistenten ist es möglich, das elektronische Journal Ihrer Kassen so aufzubereiten, dass es im Sinne der Datenträgerüberlassung nach den Grundsätzen zum Datenzugriff und zur Prüfbarkeit digitaler Unterlagen (GoBD) konvertiert und gespeichert wird und somit den Finanzbehörden zur Verfügung gestellt werden kann. </source>
        <translation>This wizard prepares the electronic journal of your cash registers so that it is converted and stored for handing over data media under the principles of data access and auditability of digital records (GoBD), and can thus be made available to the tax authorities. </translation>
    </message>
    <message>
        <source>Bitte achten Sie darauf, dass sich ihre Kassen im deutschen Fiskalmodus (GoBD-Verordnung) befinden. Sie finden die Anleitung zur Einstellung der GoBD-Verordnung hinsichtlich Registrierkassen auf dem zweiseitigen Hinweisblatt, das der Kasse bei Auslieferung beiliegt. </source>
        <translation>Please make sure that your registers are in the German fiscal mode (GoBD regulation). The instructions for setting the GoBD regulation on cash registers are on the two-page information sheet delivered with the register. </translation>
    </message>
    <message>
        <source>Weitere Informationen entnehmen Sie bitte der integrierten Kurzanleitung. Diese erreichen Sie über den blauen Fragezeichen-Button in der Fensterleiste.</source>
        <translation>For more information, please see the built-in quick guide. You reach it with the blue question-mark button in the window bar.</translation>
    </message>
    <message>
        <source>Bitte wählen Sie &lt;Weiter&gt;, um mit der Bereitstellung zu beginnen.</source>
        <translation>Please choose &lt;Next&gt; to begin the data provision.</translation>
    </message>
    <message>
        <source>Bitte wählen Sie &lt;Weiter&gt;, um mit der Bereitstellung zubeginnen.</source>
        <translation>Please choose &lt;Next&gt; to begin the data provision.</translation>
    </message>
    <message>
        <source>Diese Seite nicht mehr anzeigen</source>
        <translation>Do not show this page again</translation>
    </message>
    <message>
        <source>Datenträgerüberlassung nach GoBD</source>
        <translation>Data media handover under GoBD</translation>
    </message>
    <message>
        <source>Sofern noch nicht geschehen, legen Sie bitte die SD-Karte ein.</source>
        <translation>If you have not done so yet, please insert the SD card.</translation>
    </message>
    <message>
        <source>Wählen Sie &lt;Weiter&gt;, um mit dem nächsten Schritt fortzufahren.</source>
        <translation>Choose &lt;Next&gt; to continue with the next step.</translation>
    </message>
    <message>
        <source>SD-Karte</source>
        <translation>SD card</translation>
    </message>
    <message>
        <source>Ist die SD-Karte eingelegt?</source>
        <translation>Is the SD card inserted?</translation>
    </message>
    <message>
        <source>Dateiauswahl</source>
        <translation>File selection</translation>
    </message>
    <message>
        <source>Bitte wählen Sie die gewünschten Dateien aus.</source>
        <translation>Please select the files you want.</translation>
    </message>
    <message>
        <source>Zielverzeichnis festlegen</source>
        <translation>Set the destination folder</translation>
    </message>
    <message>
        <source>Geben Sie bitte den Speicherpfad an.</source>
        <translation>Please enter the path to save to.</translation>
    </message>
    <message>
        <source>Abschließende Prüfung</source>
        <translation>Final check</translation>
    </message>
    <message>
        <source>Bitte überprüfen Sie Ihre Angaben.</source>
        <translation>Please check your entries.</translation>
    </message>
    <message>
        <source>Datenbereitstellung</source>
        <translation>Data provision</translation>
    </message>
    <message>
        <source>Die Dateien werden nun gelesen und konvertiert.</source>
        <translation>The files are now being read and converted.</translation>
    </message>
    <message>
        <source>Datenbereitstellung beendet.</source>
        <translation>Data provision finished.</translation>
    </message>
    <message>
        <source>Protokollansicht</source>
        <translation>Log view</translation>
    </message>
    <message>
        <source>Weiter</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>Zurück</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Ausführen</source>
        <translation>Execute</translation>
    </message>
    <message>
        <source>Nächste Karte</source>
        <translation>Next card</translation>
    </message>
    <message>
        <source>Gefunden Dateien</source>
        <translation>Files found</translation>
    </message>
    <message>
        <source>Alle</source>
        <translation>All</translation>
    </message>
    <message>
        <source>Alle Dateien auswählen</source>
        <translation>Select all files</translation>
    </message>
    <message>
        <source>Keine</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Keine Datei auswählen</source>
        <translation>Deselect all files</translation>
    </message>
    <message>
        <source>Verzeichnis wählen</source>
        <translation>Choose folder</translation>
    </message>
    <message>
        <source>Zielpfad</source>
        <translation>Destination path</translation>
    </message>
    <message>
        <source>Selektierte Dateien</source>
        <translation>Selected files</translation>
    </message>
    <message>
        <source>Sie müssen mindestens eine Quelldatei auswählen.</source>
        <translation>You must select at least one source file.</translation>
    </message>
    <message>
        <source>Tragen Sie bitte einen Zielpfad ein.</source>
        <translation>Please enter a destination path.</translation>
    </message>
    <message>
        <source>Möchten Sie die Bereitstellung jetzt starten?</source>
        <translation>Do you want to start the data provision now?</translation>
    </message>
    <message>
        <source>Möchten Sie die Bereitstellung abbrechen?</source>
        <translation>Do you want to cancel the data provision?</translation>
    </message>
    <message>
        <source>Die Verarbeitung wird abgebrochen...</source>
        <translation>Cancelling the processing...</translation>
    </message>
    <message>
        <source>Starte Verarbeitung...</source>
        <translation>Starting processing...</translation>
    </message>
    <message>
        <source>Speichern unter</source>
        <translation>Save as</translation>
    </message>
    <message>
        <source>Das Protokoll unter neuem Namen speichern</source>
        <translation>Save the log under a new name</translation>
    </message>
    <message>
        <source>Ordner anzeigen</source>
        <translation>Show folder</translation>
    </message>
    <message>
        <source>Den Ordner für die Protokolldateien öffnen</source>
        <translation>Open the folder of the log files</translation>
    </message>
    <message>
        <source>Kurzanleitung aufrufen</source>
        <translation>Open the quick guide</translation>
    </message>
    <message>
        <source>Fenstermenü</source>
        <translation>Window menu</translation>
    </message>
    <message>
        <source>Sprache auswählen</source>
        <translation>Select language</translation>
    </message>
    <message>
        <source>Deutsch</source>
        <translation>German</translation>
    </message>
    <message>
        <source>Englisch</source>
        <translation>English</translation>
    </message>
    <message>
        <source>Jornavo</source>
        <translation>Jornavo</translation>
    </message>
    <message>
        <source>Extraktionsmodus</source>
        <translation>Extraction mode</translation>
    </message>
    <message>
        <source>Die Hilfedatei ist nicht vorhanden!</source>
        <translation>The help file does not exist!</translation>
    </message>
    <message>
        <source>Fehler beim Aufruf der Hilfedatei</source>
        <translation>Error opening the help file</translation>
    </message>
    <message>
        <source>Textdateien|*.txt</source>
        <translation>Text files|*.txt</translation>
    </message>
    <message>
        <source>Die Datei &quot;%s&quot; konnte nicht gespeichert werden.</source>
        <translation>The file &quot;%s&quot; could not be saved.</translation>
    </message>
    <message>
        <source>Ziel&amp;pfad</source>
        <translation>&amp;Destination path</translation>
    </message>
    <message>
        <source>&amp;Verzeichnis wählen</source>
        <translation>&amp;Choose folder</translation>
    </message>
    <message>
        <source>Zielordner nach &amp;Abschluss öffnen</source>
        <translation>&amp;Open destination folder when finished</translation>
    </message>
    <message>
        <source>&amp;Prüfprotokoll öffnen</source>
        <translation>&amp;Open check report</translation>
    </message>
    <message>
        <source>Verzeichnis auswählen</source>
        <translation>Select folder</translation>
    </message>
    <message>
        <source>Gesucht wird nur im Ordner KORAX oder EJ der SD-Karte und darunter.</source>
        <translation>Only the SD card's KORAX or EJ folder and the folders below it are searched.</translation>
    </message>
    <message>
        <source>Wählen Sie bitte diesen Ordner.</source>
        <translation>Please choose that folder.</translation>
    </message>
    <message>
        <source>&amp;Ordner &quot;%s&quot; wählen</source>
        <translation>&amp;Choose folder &quot;%s&quot;</translation>
    </message>
    <message>
        <source>Archiv&amp;passwort festlegen...</source>
        <translation>Set archive &amp;password...</translation>
    </message>
    <message>
        <source>Archive</source>
        <translation>Archives</translation>
    </message>
    <message>
        <source>keine: unverschlüsselte CSV-Dateien (Extraktionsmodus)</source>
        <translation>none: unencrypted CSV files (extraction mode)</translation>
    </message>
    <message>
        <source>AES-256-verschlüsselt, Passwort aus der Einstellung CONVERT/ArchivePassword</source>
        <translation>AES-256 encrypted, password from the setting CONVERT/ArchivePassword</translation>
    </message>
    <message>
        <source>AES-256-verschlüsselt mit dem Standardpasswort (CONVERT/ArchivePassword ist nicht gesetzt)</source>
        <translation>AES-256 encrypted with the default password (CONVERT/ArchivePassword is not set)</translation>
    </message>
    <message>
        <source>Das Passwort dem Empfänger getrennt von den Daten übergeben.</source>
        <translation>Hand the password to the recipient separately from the data.</translation>
    </message>
    <message>
        <source>Archivpasswort</source>
        <translation>Archive password</translation>
    </message>
    <message>
        <source>Neues Passwort der Archive (es wird nicht angezeigt und nicht protokolliert):</source>
        <translation>New password of the archives (it is neither shown nor logged):</translation>
    </message>
    <message>
        <source>Das Passwort enthält Zeichen, die Windows-1252 nicht kennt.</source>
        <translation>The password holds characters Windows-1252 does not have.</translation>
    </message>
</context>
</TS>
