<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="de_DE">
<context>
    <name>log</name>
    <message>
        <source>Programmstart</source>
        <translation>Program start</translation>
    </message>
    <message>
        <source>Programmversion</source>
        <translation>Program version</translation>
    </message>
    <message>
        <source>Dauer: %s</source>
        <translation>Duration: %s</translation>
    </message>
    <message>
        <source>Programmende</source>
        <translation>Program end</translation>
    </message>
    <message>
        <source>ZUSAMMENFASSUNG</source>
        <translation>SUMMARY</translation>
    </message>
    <message>
        <source>Es sind keine Hinweise vorhanden.</source>
        <translation>There are no notes.</translation>
    </message>
    <message>
        <source>Es ist ein Hinweis vorhanden.</source>
        <translation>There is one note.</translation>
    </message>
    <message>
        <source>Es sind %d Hinweise vorhanden.</source>
        <translation>There are %d notes.</translation>
    </message>
    <message>
        <source>Es gibt Hinweise.</source>
        <translation>There is one error.</translation>
    </message>
    <message>
        <source>Es gibt %d Hinweise.</source>
        <translation>There are %d errors.</translation>
    </message>
    <message>
        <source>1 Protokollverzeichnis gelöscht</source>
        <translation>1 log folder deleted</translation>
    </message>
    <message>
        <source>%d Protokollverzeichnisse gelöscht</source>
        <translation>%d log folders deleted</translation>
    </message>
</context>
</TS>
