<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="de_DE">
<context>
    <name>analysis</name>
    <message>
        <source>Unhandled itemcode</source>
        <translation>Unhandled itemcode</translation>
    </message>
</context>
</TS>
