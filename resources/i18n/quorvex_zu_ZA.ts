<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zu_ZA">
<context>
    <name>InitUIWidget</name>
    <message>
        <source>NEW WALLET</source>
        <translation>NEW WALLET</translation>
    </message>
    <message>
        <source>RESTORE WALLET</source>
        <translation>RESTORE WALLET</translation>
    </message>
    <message>
        <source>SET PASSWORD</source>
        <translation>SET PASSWORD</translation>
    </message>
    <message>
        <source>BACK</source>
        <translation>BACK</translation>
    </message>
    <message>
        <source>Write down your 24 word Recovery Seed and keep it in a secure place. It can be used to restore your wallet.</source>
        <translation>Write down your 24 word Recovery Seed and keep it in a secure place. It can be used to restore your wallet.</translation>
    </message>
    <message>
        <source>COPY TO CLIPBOARD</source>
        <translation>COPY TO CLIPBOARD</translation>
    </message>
    <message>
        <source>CREATE WALLET</source>
        <translation>CREATE WALLET</translation>
    </message>
    <message>
        <source>OPEN WALLET</source>
        <translation>OPEN WALLET</translation>
    </message>
    <message>
        <source>CREATE NEW WALLET</source>
        <translation>CREATE NEW WALLET</translation>
    </message>
    <message>
        <source>Input your mnemonic words</source>
        <translation>Input your mnemonic words</translation>
    </message>
    <message>
        <source>RESTORE</source>
        <translation>RESTORE</translation>
    </message>
</context>
<context>
    <name>MessageBoxDialog</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>CANCEL</translation>
    </message>
</context>
<context>
    <name>ProgressBar</name>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Password</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>Repeat password</source>
        <translation>Repeat password</translation>
    </message>
</context>
</TS>
