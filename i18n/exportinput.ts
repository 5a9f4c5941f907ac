<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="de_DE">
<context>
    <name>exportinput</name>
    <message>
        <source>Das Archiv ist keine gewöhnliche Datei (ein Verweis oder Gerät)</source>
        <translation>The archive is not a regular file (a link or device)</translation>
    </message>
    <message>
        <source>Das Archiv ist beschädigt: der Eintrag entpackt zu mehr als den angegebenen %s Bytes; die Tabelle wurde dort abgebrochen</source>
        <translation>The archive is damaged: its entry inflates to more than the declared %s bytes; the table was cut off there</translation>
    </message>
    <message>
        <source>Das Archiv ist beschädigt: der Eintrag endet vor den angegebenen %s Bytes</source>
        <translation>The archive is damaged: its entry ends before the declared %s bytes</translation>
    </message>
    <message>
        <source>Zeile %d ist länger als %d Bytes; die Prüfung der Tabelle endet dort</source>
        <translation>Line %d is longer than %d bytes; the check of the table ends there</translation>
    </message>
    <message>
        <source>Mit --force entpackt, obwohl der Export Befunde hat; kein SHA256SUMS geschrieben.</source>
        <translation>Extracted with --force although the export has findings; no SHA256SUMS written.</translation>
    </message>
    <message>
        <source>Der Export hat Befunde; es wird nichts entpackt (--force entpackt, was lesbar ist, ohne SHA256SUMS).</source>
        <translation>The export has findings; nothing is extracted (--force extracts what can be read, without SHA256SUMS).</translation>
    </message>
    <message>
        <source>Der Ordner lässt sich nicht lesen; der Rest wurde geprüft</source>
        <translation>The folder cannot be read; the rest was checked</translation>
    </message>
    <message>
        <source>Gehört nicht zum Export: weder in index.xml noch eine feste Datei</source>
        <translation>Not part of the export: neither in index.xml nor one of the fixed files</translation>
    </message>
    <message>
        <source>Ein Verweis (Link); ein Export enthält nur gewöhnliche Dateien</source>
        <translation>A link; an export holds regular files only</translation>
    </message>
    <message>
        <source>Keine gewöhnliche Datei (FIFO, Gerät oder Socket)</source>
        <translation>Not a regular file (FIFO, device or socket)</translation>
    </message>
    <message>
        <source>Ein Ordner statt einer Datei</source>
        <translation>A folder instead of a file</translation>
    </message>
    <message>
        <source>Lässt sich nicht lesen</source>
        <translation>Cannot be read</translation>
    </message>
    <message>
        <source>Ein leerer Ordner</source>
        <translation>An empty folder</translation>
    </message>
    <message>
        <source>SHA256SUMS lässt sich nicht lesen</source>
        <translation>SHA256SUMS cannot be read</translation>
    </message>
    <message>
        <source>Die Datei lässt sich nicht lesen oder ist keine gewöhnliche Datei</source>
        <translation>The file cannot be read or is not a regular file</translation>
    </message>
    <message>
        <source>Der Exportordner lässt sich nicht lesen</source>
        <translation>The export folder cannot be read</translation>
    </message>
    <message>
        <source>Zeile %d, Meldung der XML-Bibliothek: %s</source>
        <translation>line %d, message of the XML library: %s</translation>
    </message>
    <message>
        <source>Meldung der XML-Bibliothek: %s</source>
        <translation>message of the XML library: %s</translation>
    </message>
    <message>
        <source>index.xml nennt keine DTD</source>
        <translation>index.xml names no DTD</translation>
    </message>
    <message>
        <source>index.xml nennt die DTD &quot;%s&quot; statt %s</source>
        <translation>index.xml names the DTD &quot;%s&quot; instead of %s</translation>
    </message>
    <message>
        <source>index.xml bringt eigene Deklarationen (Entitäten oder Elemente) mit; ein Export braucht keine</source>
        <translation>index.xml brings declarations of its own (entities or elements); an export needs none</translation>
    </message>
    <message>
        <source>Die DTD %s fehlt neben index.xml</source>
        <translation>The DTD %s is missing beside index.xml</translation>
    </message>
    <message>
        <source>Die DTD %s ist keine gewöhnliche Datei oder nicht lesbar</source>
        <translation>The DTD %s is not a regular file or cannot be read</translation>
    </message>
    <message>
        <source>Die DTD %s weicht von der veröffentlichten DTD ab</source>
        <translation>The DTD %s differs from the published DTD</translation>
    </message>
    <message>
        <source>index.xml ist größer als %d MiB oder nicht lesbar</source>
        <translation>index.xml is larger than %d MiB or cannot be read</translation>
    </message>
    <message>
        <source>index.xml ist keine gewöhnliche Datei oder nicht lesbar</source>
        <translation>index.xml is not a regular file or cannot be read</translation>
    </message>
    <message>
        <source>index.xml ist nach der DTD nicht gültig</source>
        <translation>index.xml is not valid under the DTD</translation>
    </message>
    <message>
        <source>index.xml ist kein wohlgeformtes XML</source>
        <translation>index.xml is not well-formed XML</translation>
    </message>
</context>
</TS>
