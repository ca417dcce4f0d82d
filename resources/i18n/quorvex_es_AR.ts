<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_AR">
<context>
    <name>AppData</name>
    <message>
        <source>file system is not initialilzed</source>
        <translation>el sistema de archivos no está inicializado</translation>
    </message>
    <message>
        <source>wallet data file not exists</source>
        <translation>el archivo de datos de la billetera no existe</translation>
    </message>
    <message>
        <source>failed to open wallet data file</source>
        <translation>no se pudo abrir el archivo de datos de la billetera</translation>
    </message>
    <message>
        <source>failed to unpack wallet data</source>
        <translation>no se pudieron desempaquetar los datos de la billetera</translation>
    </message>
    <message>
        <source>invalid password</source>
        <translation>contraseña incorrecta</translation>
    </message>
    <message>
        <source>failed to update wallet data file</source>
        <translation>no se pudo actualizar el archivo de datos de la billetera</translation>
    </message>
    <message>
        <source>wallet data file is damaged</source>
        <translation>el archivo de datos de la billetera está dañado</translation>
    </message>
    <message>
        <source>not enough memory to open wallet data file</source>
        <translation>no hay memoria suficiente para abrir el archivo de datos de la billetera</translation>
    </message>
</context>
<context>
    <name>InitUIWidget</name>
    <message>
        <source>NEW WALLET</source>
        <translation>NUEVA BILLETERA</translation>
    </message>
    <message>
        <source>RESTORE WALLET</source>
        <translation>RESTAURAR BILLETERA</translation>
    </message>
    <message>
        <source>SET PASSWORD</source>
        <translation>ESTABLECER CONTRASEÑA</translation>
    </message>
    <message>
        <source>BACK</source>
        <translation>VOLVER</translation>
    </message>
    <message>
        <source>Write down your 24 word Recovery Seed and keep it in a secure place. It can be used to restore your wallet.</source>
        <translation>Anotá las 24 palabras de tu frase semilla y guardalas en un lugar seguro. Con ellas podés restaurar tu billetera.</translation>
    </message>
    <message>
        <source>COPY TO CLIPBOARD</source>
        <translation>COPIAR AL PORTAPAPELES</translation>
    </message>
    <message>
        <source>CREATE WALLET</source>
        <translation>CREAR BILLETERA</translation>
    </message>
    <message>
        <source>OPEN WALLET</source>
        <translation>ABRIR BILLETERA</translation>
    </message>
    <message>
        <source>CREATE NEW WALLET</source>
        <translation>CREAR NUEVA BILLETERA</translation>
    </message>
    <message>
        <source>Input your mnemonic words</source>
        <translation>Ingresá las palabras de tu frase semilla</translation>
    </message>
    <message>
        <source>RESTORE</source>
        <translation>RESTAURAR</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Quick Swap</source>
        <translation>Swap rápido</translation>
    </message>
    <message>
        <source>Exchange</source>
        <translation>Mercado</translation>
    </message>
    <message>
        <source>Direct OTC</source>
        <translation>OTC directo</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Historial</translation>
    </message>
</context>
<context>
    <name>MessageBoxDialog</name>
    <message>
        <source>OK</source>
        <translation>ACEPTAR</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>CANCELAR</translation>
    </message>
</context>
<context>
    <name>ProgressBar</name>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Password</source>
        <translation>Contraseña</translation>
    </message>
    <message>
        <source>Repeat password</source>
        <translation>Repetí la contraseña</translation>
    </message>
    <message>
        <source>Failed to get wallet mnemonic!</source>
        <translation>¡No se pudo obtener la frase semilla de la billetera!</translation>
    </message>
    <message>
        <source>Updating database, please wait...</source>
        <translation>Actualizando la base de datos, esperá por favor...</translation>
    </message>
    <message>
        <source>ERROR</source>
        <translation>ERROR</translation>
    </message>
    <message>
        <source>Failed to create or update database</source>
        <translation>No se pudo crear ni actualizar la base de datos</translation>
    </message>
    <message>
        <source>CLOSE</source>
        <translation>CERRAR</translation>
    </message>
    <message>
        <source>New swap, id: </source>
        <translation>Nuevo swap, ID: </translation>
    </message>
    <message>
        <source>This will remove your orders from the order book until Quorvex restarts, and freeze ongoing swaps!</source>
        <translation>¡Tus órdenes se quitarán del libro de órdenes hasta que Quorvex se reinicie, y los swaps en curso quedarán congelados!</translation>
    </message>
    <message>
        <source>This will remove your orders from the order book until Quorvex restarts!</source>
        <translation>¡Tus órdenes se quitarán del libro de órdenes hasta que Quorvex se reinicie!</translation>
    </message>
    <message>
        <source>This will freeze your ongoing swaps!</source>
        <translation>¡Tus swaps en curso quedarán congelados!</translation>
    </message>
    <message>
        <source>Are you sure you want to close Quorvex?</source>
        <translation>¿Seguro que querés cerrar Quorvex?</translation>
    </message>
    <message>
        <source>WARNING</source>
        <translation>ADVERTENCIA</translation>
    </message>
    <message>
        <source>LEAVE IT OPEN</source>
        <translation>DEJAR ABIERTO</translation>
    </message>
    <message>
        <source>CLOSE ANYWAY</source>
        <translation>CERRAR DE TODOS MODOS</translation>
    </message>
    <message>
        <source>Warning!</source>
        <translation>¡Atención!</translation>
    </message>
    <message>
        <source>Please complete the wallet migration by entering the current wallet password. If you don&apos;t do this, you will be asked for the current wallet password again at the next startup to try to complete the migration. Do you want to continue the wallet migration?</source>
        <translation>Completá la migración de la billetera ingresando la contraseña de la billetera actual. Si no lo hacés, en el próximo inicio se te volverá a pedir la contraseña de la billetera actual para intentar completar la migración. ¿Querés continuar con la migración de la billetera?</translation>
    </message>
    <message>
        <source>CONTINUE</source>
        <translation>CONTINUAR</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>CANCELAR</translation>
    </message>
    <message>
        <source>Make sure that you have a backup of your 24 words seed phrase</source>
        <translation>Asegurate de tener una copia de seguridad de las 24 palabras de tu frase semilla</translation>
    </message>
    <message>
        <source>Enter mnemonic!</source>
        <translation>¡Ingresá la frase semilla!</translation>
    </message>
    <message>
        <source>Invalid mnemonic!</source>
        <translation>¡Frase semilla no válida!</translation>
    </message>
    <message>
        <source>Enter password!</source>
        <translation>¡Ingresá la contraseña!</translation>
    </message>
    <message>
        <source>The password must be at least 8 characters!</source>
        <translation>¡La contraseña debe tener al menos 8 caracteres!</translation>
    </message>
    <message>
        <source>Password is mismatch!</source>
        <translation>¡Las contraseñas no coinciden!</translation>
    </message>
    <message>
        <source>Failed to create wallet data file!</source>
        <translation>¡No se pudo crear el archivo de datos de la billetera!</translation>
    </message>
    <message>
        <source>Failed to load wallet data: %1</source>
        <translation>No se pudieron cargar los datos de la billetera: %1</translation>
    </message>
    <message>
        <source>Mnemonics do not match (probably a collision)</source>
        <translation>Las frases semilla no coinciden (probablemente una colisión)</translation>
    </message>
    <message>
        <source>Failed to save wallets data!</source>
        <translation>¡No se pudo guardar la lista de billeteras!</translation>
    </message>
    <message>
        <source>Failed to set wallet mnemonic!</source>
        <translation>¡No se pudo guardar la frase semilla de la billetera!</translation>
    </message>
    <message>
        <source>Failed to generate entropy!</source>
        <translation>¡No se pudo generar la entropía!</translation>
    </message>
    <message>
        <source>Wallet already exists, try again (probably a collision)</source>
        <translation>La billetera ya existe, intentá de nuevo (probablemente una colisión)</translation>
    </message>
    <message>
        <source>Seed phrase copied</source>
        <translation>Frase semilla copiada</translation>
    </message>
    <message>
        <source>Wallet migration failed!</source>
        <translation>¡Falló la migración de la billetera!</translation>
    </message>
    <message>
        <source>Wallet migration failed: %1</source>
        <translation>Falló la migración de la billetera: %1</translation>
    </message>
    <message>
        <source>Previously opened wallet not found!</source>
        <translation>¡No se encontró la billetera abierta anteriormente!</translation>
    </message>
    <message>
        <source>Wallet not found!</source>
        <translation>¡No se encontró la billetera!</translation>
    </message>
</context>
</TS>
