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
    <name>CurControlWidget</name>
    <message>
        <source>Are you sure you want to rescan the %1 blockchain? This may take a long time.</source>
        <translation>¿Seguro que querés volver a escanear la blockchain de %1? Puede tardar mucho.</translation>
    </message>
    <message>
        <source>WARNING</source>
        <translation>ADVERTENCIA</translation>
    </message>
    <message>
        <source>RESCAN</source>
        <translation>REESCANEAR</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>CANCELAR</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Enviar</translation>
    </message>
</context>
<context>
    <name>CurDepositeWidget</name>
    <message>
        <source>COPIED!</source>
        <translation>¡COPIADO!</translation>
    </message>
    <message>
        <source>COPY</source>
        <translation>COPIAR</translation>
    </message>
    <message>
        <source>Your %1 public address:</source>
        <translation>Tu dirección pública de %1:</translation>
    </message>
</context>
<context>
    <name>ExchangePageWidget</name>
    <message>
        <source>TRADE</source>
        <translation>OPERAR</translation>
    </message>
</context>
<context>
    <name>ExchangeTradePage</name>
    <message>
        <source>Connecting to P2P mesh...</source>
        <translation>Conectando a la red P2P...</translation>
    </message>
    <message>
        <source>Connected to P2P mesh</source>
        <translation>Conectado a la red P2P</translation>
    </message>
    <message>
        <source>Available:</source>
        <translation>Disponible:</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Cantidad</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Maximum amount is 100% minus on-chain fees&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;La cantidad máxima es el 100% menos las comisiones en cadena&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Avanzado</translation>
    </message>
    <message>
        <source>Lot Size</source>
        <translation>Tamaño de lote</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Determines how your order is divided into multiple orders in the order book. Optimized setting minimizes the number of orders, reducing total miner fees, as each fill requires a miner fee. Optimized is perfect for keeping costs low and should not be changed for most traders. Experienced users can customize lot size to fit their specific trading strategy.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Determina cómo se divide tu orden en varias órdenes en el libro de órdenes. Optimized reduce el número de órdenes y así las comisiones de minería totales, ya que cada ejecución requiere una comisión. Optimized mantiene los costos bajos y la mayoría no debería cambiarlo. Los usuarios con experiencia pueden ajustar el tamaño de lote a su estrategia.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>BUY</source>
        <translation>COMPRAR</translation>
    </message>
    <message>
        <source>SELL</source>
        <translation>VENDER</translation>
    </message>
    <message>
        <source>ORDER BOOK</source>
        <translation>LIBRO DE ÓRDENES</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;img src=&quot;:/res/svg/ui/orderbook-legend-green.svg&quot;/&gt; - buy orders with potential to match your sell order.&lt;/p&gt;&lt;p&gt;&lt;img src=&quot;:/res/svg/ui/orderbook-legend-red.svg&quot;/&gt; - sell orders with potential to match your buy order.&lt;/p&gt;&lt;p&gt;&lt;img src=&quot;:/res/svg/ui/orderbook-legend-grey.svg&quot;/&gt; - orders that can not match with your order due to lot size restrictions.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;img src=&quot;:/res/svg/ui/orderbook-legend-green.svg&quot;/&gt; - órdenes de compra que pueden cruzar con tu orden de venta.&lt;/p&gt;&lt;p&gt;&lt;img src=&quot;:/res/svg/ui/orderbook-legend-red.svg&quot;/&gt; - órdenes de venta que pueden cruzar con tu orden de compra.&lt;/p&gt;&lt;p&gt;&lt;img src=&quot;:/res/svg/ui/orderbook-legend-grey.svg&quot;/&gt; - órdenes que no pueden cruzar con tu orden por el tamaño de lote.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Market Price - </source>
        <translation>Precio de mercado - </translation>
    </message>
    <message>
        <source>ACTIVE ORDERS</source>
        <translation>ÓRDENES ACTIVAS</translation>
    </message>
    <message>
        <source>No active orders yet</source>
        <translation>Aún no hay órdenes activas</translation>
    </message>
    <message>
        <source>SWAPS IN PROGRESS</source>
        <translation>SWAPS EN CURSO</translation>
    </message>
    <message>
        <source>No swaps in progress yet</source>
        <translation>Aún no hay swaps en curso</translation>
    </message>
    <message>
        <source>RECENT SWAPS</source>
        <translation>SWAPS RECIENTES</translation>
    </message>
    <message>
        <source>No recent swaps yet</source>
        <translation>Aún no hay swaps recientes</translation>
    </message>
    <message>
        <source>min </source>
        <translation>mín. </translation>
    </message>
    <message>
        <source>BUY %1</source>
        <translation>COMPRAR %1</translation>
    </message>
    <message>
        <source>SELL %1</source>
        <translation>VENDER %1</translation>
    </message>
    <message>
        <source>Invalid price or percent</source>
        <translation>Precio o porcentaje no válido</translation>
    </message>
    <message>
        <source>Invalid lot</source>
        <translation>Lote no válido</translation>
    </message>
    <message>
        <source>Failed to determine lot size</source>
        <translation>No se pudo determinar el tamaño de lote</translation>
    </message>
    <message>
        <source>The entered amount cannot be divided into lots</source>
        <translation>La cantidad ingresada no se puede dividir en lotes</translation>
    </message>
    <message>
        <source>No orders selected</source>
        <translation>No hay órdenes seleccionadas</translation>
    </message>
    <message>
        <source>Placing order...</source>
        <translation>Colocando la orden...</translation>
    </message>
    <message>
        <source>Send as multiple orders to minimize blockchain fees</source>
        <translation>Enviar como varias órdenes para reducir las comisiones de la blockchain</translation>
    </message>
    <message>
        <source>User defined lot size %1</source>
        <translation>Tamaño de lote definido por el usuario %1</translation>
    </message>
    <message>
        <source>Insufficient funds: available - %1 %2, required - %3 %4</source>
        <translation>Fondos insuficientes: disponible - %1 %2, requerido - %3 %4</translation>
    </message>
    <message>
        <source>Client is not connected</source>
        <translation>El cliente no está conectado</translation>
    </message>
    <message>
        <source>Placing orders...</source>
        <translation>Colocando órdenes...</translation>
    </message>
    <message>
        <source>Failed to place orders</source>
        <translation>No se pudieron colocar las órdenes</translation>
    </message>
    <message>
        <source>Canceling order...</source>
        <translation>Cancelando orden...</translation>
    </message>
    <message>
        <source>Failed to cancel order</source>
        <translation>No se pudo cancelar la orden</translation>
    </message>
    <message>
        <source>Orders placed</source>
        <translation>Órdenes colocadas</translation>
    </message>
    <message>
        <source>Orders canceled</source>
        <translation>Órdenes canceladas</translation>
    </message>
    <message>
        <source>Orders sending timeout exceeded. Continue waiting?</source>
        <translation>Se superó el tiempo de envío de las órdenes. ¿Seguir esperando?</translation>
    </message>
    <message>
        <source>Failed to publish orders</source>
        <translation>No se pudieron publicar las órdenes</translation>
    </message>
    <message>
        <source>Order canceling timeout exceeded. Continue waiting?</source>
        <translation>Se superó el tiempo de cancelación de la orden. ¿Seguir esperando?</translation>
    </message>
    <message>
        <source>Some orders with %1 were automatically deleted due to insufficient balance</source>
        <translation>Algunas órdenes con %1 se eliminaron automáticamente por saldo insuficiente</translation>
    </message>
    <message>
        <source>The P2P network cannot be reached: too few of its nodes answer.
Trading waits for the network; deposits, balances and settings can be used meanwhile.
Check the internet connection and the bootstrap nodes (&quot;bootstrap-nodes&quot; in config.json).</source>
        <translation>No se puede llegar a la red P2P: responden muy pocos de sus nodos.
El trading espera a la red; mientras tanto se pueden usar los depósitos, los saldos y la configuración.
Revisá la conexión a internet y los nodos de arranque (&quot;bootstrap-nodes&quot; en config.json).</translation>
    </message>
    <message>
        <source>The P2P relay of this program could not start: %1
It tries again by itself. Trading waits for it; deposits, balances and settings can be used meanwhile.</source>
        <translation>El relay P2P de este programa no pudo iniciarse: %1
Vuelve a intentarlo por su cuenta. El trading lo espera; mientras tanto se pueden usar los depósitos, los saldos y la configuración.</translation>
    </message>
    <message>
        <source>The balance of %1 is not known yet</source>
        <translation>El saldo de %1 todavía no se conoce</translation>
    </message>
    <message>
        <source>the %1 server does not answer</source>
        <translation>el servidor de %1 no responde</translation>
    </message>
    <message>
        <source>the %1 server cannot be reached (%2)</source>
        <translation>no se puede conectar con el servidor de %1 (%2)</translation>
    </message>
    <message>
        <source>The network fee is still being estimated: try again in a moment</source>
        <translation>La comisión de red todavía se está estimando: intentá de nuevo en un momento</translation>
    </message>
    <message>
        <source>The network fee is unknown: %1</source>
        <translation>La comisión de red es desconocida: %1</translation>
    </message>
    <message>
        <source>No spot price yet: a floating price needs market data, a fixed one does not</source>
        <translation>Todavía no hay precio de mercado: un precio flotante necesita datos del mercado, uno fijo no</translation>
    </message>
    <message>
        <source>Enter a valid limit price</source>
        <translation>Ingresá un precio límite válido</translation>
    </message>
    <message>
        <source>Enter a valid amount</source>
        <translation>Ingresá una cantidad válida</translation>
    </message>
    <message>
        <source>Enter a valid total</source>
        <translation>Ingresá un total válido</translation>
    </message>
    <message>
        <source>The pair&apos;s base asset is unknown</source>
        <translation>El activo base del par es desconocido</translation>
    </message>
    <message>
        <source>The pair&apos;s quote asset is unknown</source>
        <translation>El activo de cotización del par es desconocido</translation>
    </message>
    <message>
        <source>The %1 balance is not known yet</source>
        <translation>El saldo de %1 todavía no se conoce</translation>
    </message>
    <message>
        <source>Cannot read &quot;%1&quot; as an amount: use digits and one point, such as 0.05</source>
        <translation>No se puede leer «%1» como cantidad: usá dígitos y un solo punto, por ejemplo 0.05</translation>
    </message>
    <message>
        <source>Below the minimum order of %1 %2</source>
        <translation>Por debajo de la orden mínima de %1 %2</translation>
    </message>
    <message>
        <source>Not a whole number of lots: use a multiple of %1 %2</source>
        <translation>No es un número entero de lotes: usá un múltiplo de %1 %2</translation>
    </message>
    <message>
        <source>The total is below the minimum of %1 %2</source>
        <translation>El total está por debajo del mínimo de %1 %2</translation>
    </message>
    <message>
        <source>Above your balance of %1 %2</source>
        <translation>Supera tu saldo de %1 %2</translation>
    </message>
    <message>
        <source>Above your balance of %1 %2 once the network fee of %3 %2 is added</source>
        <translation>Supera tu saldo de %1 %2 al sumar la comisión de red de %3 %2</translation>
    </message>
</context>
<context>
    <name>HistoryPageWidget</name>
    <message>
        <source>ORDERS</source>
        <translation>ÓRDENES</translation>
    </message>
    <message>
        <source>TRANSACTIONS</source>
        <translation>TRANSACCIONES</translation>
    </message>
    <message>
        <source>NOTIFICATIONS</source>
        <translation>NOTIFICACIONES</translation>
    </message>
    <message>
        <source>Orders Log</source>
        <translation>Registro de órdenes</translation>
    </message>
    <message>
        <source>Transactions Log</source>
        <translation>Registro de transacciones</translation>
    </message>
    <message>
        <source>No transactions yet</source>
        <translation>Todavía no hay transacciones</translation>
    </message>
    <message>
        <source>Notification Log</source>
        <translation>Registro de notificaciones</translation>
    </message>
    <message>
        <source>No notifications yet</source>
        <translation>Todavía no hay notificaciones</translation>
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
    <name>KeysHeadWidget</name>
    <message>
        <source>All assets:</source>
        <translation>Todos los activos:</translation>
    </message>
    <message>
        <source>Asset:</source>
        <translation>Activo:</translation>
    </message>
    <message>
        <source>Public address:</source>
        <translation>Dirección pública:</translation>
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
    <name>OrderOptimization</name>
    <message>
        <source>On-chain Order</source>
        <translation>Orden on-chain</translation>
    </message>
    <message>
        <source>Breakdown</source>
        <translation>Desglose</translation>
    </message>
    <message>
        <source>Max Fills</source>
        <translation>Ejecuciones máx.</translation>
    </message>
    <message>
        <source>Fee</source>
        <translation>Comisión</translation>
    </message>
    <message>
        <source>SEND</source>
        <translation>ENVIAR</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>CANCELAR</translation>
    </message>
</context>
<context>
    <name>PriceWidget</name>
    <message>
        <source>Fixed</source>
        <translation>Fijo</translation>
    </message>
    <message>
        <source>Floating</source>
        <translation>Flotante</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Fixed – Order at a fixed price limit.&lt;/p&gt;&lt;p&gt;Floating – Order at a constantly changing % of spot price limit.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Fijo – Orden con un precio límite fijo.&lt;/p&gt;&lt;p&gt;Flotante – Orden con un límite que sigue un % del precio spot.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Limit Price</source>
        <translation>Precio límite</translation>
    </message>
    <message>
        <source>Price Offset</source>
        <translation>Desvío de precio</translation>
    </message>
    <message>
        <source>Current Spot</source>
        <translation>Spot actual</translation>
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
        <source>Word %1, &quot;%2&quot;, is not in the word list.</source>
        <translation>La palabra %1, «%2», no está en la lista de palabras.</translation>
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
    <message>
        <source>Copied to clipboard</source>
        <translation>Copiado al portapapeles</translation>
    </message>
    <message>
        <source>Invalid password!</source>
        <translation>¡Contraseña inválida!</translation>
    </message>
    <message>
        <source>Configuration changes saved</source>
        <translation>Cambios de configuración guardados</translation>
    </message>
    <message>
        <source>Failed to save configuration changes!</source>
        <translation>¡No se pudieron guardar los cambios de configuración!</translation>
    </message>
    <message>
        <source>Enter old password!</source>
        <translation>¡Ingresá la contraseña anterior!</translation>
    </message>
    <message>
        <source>Enter new password!</source>
        <translation>¡Ingresá la contraseña nueva!</translation>
    </message>
    <message>
        <source>Enter new repeated password!</source>
        <translation>¡Repetí la contraseña nueva!</translation>
    </message>
    <message>
        <source>Password changed!</source>
        <translation>¡Contraseña cambiada!</translation>
    </message>
    <message>
        <source>Failed to change password: the wallet file could not be written!</source>
        <translation>No se cambió la contraseña: ¡no se pudo escribir el archivo de la billetera!</translation>
    </message>
    <message>
        <source>Failed to change password: invalid old password!</source>
        <translation>No se cambió la contraseña: ¡la contraseña anterior es inválida!</translation>
    </message>
    <message>
        <source>Seed phrase</source>
        <translation>Frase semilla</translation>
    </message>
    <message>
        <source>Old Password</source>
        <translation>Contraseña anterior</translation>
    </message>
    <message>
        <source>New password</source>
        <translation>Contraseña nueva</translation>
    </message>
    <message>
        <source>Repeated new password</source>
        <translation>Repetí la contraseña nueva</translation>
    </message>
    <message>
        <source>Native</source>
        <translation>Nativo</translation>
    </message>
    <message>
        <source>Name: %1
Code: %2
Symbol: %3
Token type: %4
ChainID: %5
NetworkID: %6
Network name: %7
Contract: %8</source>
        <translation>Nombre: %1
Código: %2
Símbolo: %3
Tipo de token: %4
ID de cadena: %5
ID de red: %6
Nombre de red: %7
Contrato: %8</translation>
    </message>
    <message>
        <source>This wallet is open in another copy of the program!</source>
        <translation>¡Esta billetera está abierta en otra instancia del programa!</translation>
    </message>
    <message>
        <source>Failed to save the wallet file: the wallet was not opened. Check the free disk space and the folder&apos;s permissions.</source>
        <translation>No se pudo guardar el archivo de la billetera: la billetera no se abrió. Revisá el espacio libre en disco y los permisos de la carpeta.</translation>
    </message>
    <message>
        <source>The last wallet was never completed and holds no seed phrase; the previous wallet is opened instead.</source>
        <translation>La última billetera nunca se terminó de crear y no tiene frase semilla; en su lugar se abre la billetera anterior.</translation>
    </message>
    <message>
        <source>The list of wallets was damaged and has been rebuilt from the wallet folders. Enter the password of the last wallet used.</source>
        <translation>La lista de billeteras estaba dañada y se reconstruyó a partir de las carpetas de las billeteras. Ingresá la contraseña de la última billetera usada.</translation>
    </message>
    <message>
        <source>The wallet&apos;s database is missing or empty: stored swaps and orders are not shown. Earlier copies are kept in the wallet&apos;s folder.</source>
        <translation>La base de datos de la billetera falta o está vacía: los swaps y las órdenes guardados no se muestran. Las copias anteriores se conservan en la carpeta de la billetera.</translation>
    </message>
    <message>
        <source>%1 stored swaps could not be read; they are kept unchanged in the database.</source>
        <translation>No se pudieron leer %1 swaps guardados; se conservan sin cambios en la base de datos.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is not a database; it was left untouched.</source>
        <translation>El archivo &quot;%1&quot; no es una base de datos; se dejó sin cambios.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is not a database of this wallet; it was left untouched.</source>
        <translation>El archivo &quot;%1&quot; no es una base de datos de esta billetera; se dejó sin cambios.</translation>
    </message>
    <message>
        <source>YES</source>
        <translation>SÍ</translation>
    </message>
    <message>
        <source>NO</source>
        <translation>NO</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Cantidad</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>Precio</translation>
    </message>
    <message>
        <source>      B      </source>
        <translation>      C      </translation>
    </message>
    <message>
        <source>      S      </source>
        <translation>      V      </translation>
    </message>
    <message>
        <source>Pair</source>
        <translation>Par</translation>
    </message>
    <message>
        <source>Side</source>
        <translation>Lado</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Lot size</source>
        <translation>Tamaño de lote</translation>
    </message>
    <message>
        <source>You&apos;re using an outdated version.&lt;br&gt;&lt;br&gt;☛ &lt;a href=&quot;%1&quot;&gt;Download the latest version&lt;/a&gt;&lt;br&gt;Your swaps and orders will be restored when you launch the update.</source>
        <translation>Estás usando una versión desactualizada.&lt;br&gt;&lt;br&gt;☛ &lt;a href=&quot;%1&quot;&gt;Descargá la última versión&lt;/a&gt;&lt;br&gt;Tus swaps y órdenes se restaurarán cuando abras la actualización.</translation>
    </message>
    <message>
        <source>⚠ Update Required</source>
        <translation>⚠ Actualización requerida</translation>
    </message>
    <message>
        <source>QUIT</source>
        <translation>SALIR</translation>
    </message>
    <message>
        <source>☛ &lt;a href=&quot;%1&quot;&gt;Download the latest version&lt;/a&gt;.</source>
        <translation>☛ &lt;a href=&quot;%1&quot;&gt;Descargá la última versión&lt;/a&gt;.</translation>
    </message>
    <message>
        <source>Update Available</source>
        <translation>Actualización disponible</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ACEPTAR</translation>
    </message>
    <message>
        <source>offline</source>
        <translation>sin conexión</translation>
    </message>
    <message>
        <source>The server of this account does not answer.</source>
        <translation>El servidor de esta cuenta no responde.</translation>
    </message>
    <message>
        <source>The server of this account cannot be reached: %1</source>
        <translation>No se puede conectar con el servidor de esta cuenta: %1</translation>
    </message>
    <message>
        <source>A balance shown is the last one known and may be out of date.</source>
        <translation>El saldo mostrado es el último conocido y puede estar desactualizado.</translation>
    </message>
    <message>
        <source>Loading data...</source>
        <translation>Cargando datos...</translation>
    </message>
    <message>
        <source>SEND %1</source>
        <translation>ENVIAR %1</translation>
    </message>
    <message>
        <source>Summary</source>
        <translation>Resumen</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Listo</translation>
    </message>
    <message>
        <source>Enter the address to send to.</source>
        <translation>Ingresá la dirección de destino.</translation>
    </message>
    <message>
        <source>This is a main network %1 address; this wallet runs on the test network.</source>
        <translation>Es una dirección de %1 de la red principal; esta billetera funciona en la red de prueba.</translation>
    </message>
    <message>
        <source>This is a test network %1 address; this wallet runs on the main network.</source>
        <translation>Es una dirección de %1 de la red de prueba; esta billetera funciona en la red principal.</translation>
    </message>
    <message>
        <source>Enter the amount as a number, such as 0.5.</source>
        <translation>Ingresá el monto como número, por ejemplo 0.5.</translation>
    </message>
    <message>
        <source>Enter an amount above zero.</source>
        <translation>Ingresá un monto mayor que cero.</translation>
    </message>
    <message>
        <source>The network does not relay payments below %1.</source>
        <translation>La red no transmite pagos menores a %1.</translation>
    </message>
    <message>
        <source>The amount is more than the %1 available.</source>
        <translation>El monto supera los %1 disponibles.</translation>
    </message>
    <message>
        <source>The amount and the network fee of %1 are more than the %2 available. Lower the amount, or press 100% to send everything less the fee.</source>
        <translation>El monto y la comisión de red de %1 superan los %2 disponibles. Bajá el monto o tocá 100% para enviar todo menos la comisión.</translation>
    </message>
    <message>
        <source>You are trying to send coins to your address. Do you really want to do this?</source>
        <translation>Estás por enviar monedas a tu propia dirección. ¿Realmente querés hacerlo?</translation>
    </message>
    <message>
        <source>This is an address of this account.</source>
        <translation>Es una dirección de esta cuenta.</translation>
    </message>
    <message>
        <source>Preparing transaction...</source>
        <translation>Preparando la transacción...</translation>
    </message>
    <message>
        <source>Broadcasting transaction...</source>
        <translation>Transmitiendo la transacción...</translation>
    </message>
    <message>
        <source>%1 %2 sent to %3</source>
        <translation>%1 %2 enviados a %3</translation>
    </message>
    <message>
        <source>Track at:</source>
        <translation>Seguila en:</translation>
    </message>
    <message>
        <source>The wallet is not connected to the %1 server. Try again once the account is online.</source>
        <translation>La billetera no está conectada al servidor de %1. Probá de nuevo cuando la cuenta esté en línea.</translation>
    </message>
    <message>
        <source>The %1 server did not answer in time. Try again: a repeated SEND broadcasts the same transaction, never a second one.</source>
        <translation>El servidor de %1 no respondió a tiempo. Probá de nuevo: un nuevo ENVIAR transmite la misma transacción, nunca una segunda.</translation>
    </message>
    <message>
        <source>This account cannot pay to this address.</source>
        <translation>Esta cuenta no puede pagar a esta dirección.</translation>
    </message>
    <message>
        <source>The amount and the network fee together are more than the balance.</source>
        <translation>El monto y la comisión de red juntos superan el saldo.</translation>
    </message>
    <message>
        <source>Coins this payment spends were spent meanwhile. Go back and prepare it again.</source>
        <translation>Monedas que gasta este pago ya se gastaron mientras tanto. Volvé atrás y prepará el pago de nuevo.</translation>
    </message>
    <message>
        <source>Send coins...</source>
        <translation>Enviando monedas...</translation>
    </message>
    <message>
        <source>Copy %1: %2</source>
        <translation>Copiar %1: %2</translation>
    </message>
    <message>
        <source>Type:</source>
        <translation>Tipo:</translation>
    </message>
    <message>
        <source>When:</source>
        <translation>Cuándo:</translation>
    </message>
    <message>
        <source>Message:</source>
        <translation>Mensaje:</translation>
    </message>
    <message>
        <source>The capital letters of this address do not match its checksum: a character is mistyped.</source>
        <translation>Las mayúsculas de esta dirección no coinciden con su suma de verificación: hay un carácter mal escrito.</translation>
    </message>
    <message>
        <source>This is the zero address: nobody can spend what is sent to it.</source>
        <translation>Esta es la dirección cero: nadie puede gastar lo que se envíe a ella.</translation>
    </message>
    <message>
        <source>The network fee of up to %1 is paid in %2, and this address holds %3. Add %2 to it first.</source>
        <translation>La comisión de red de hasta %1 se paga en %2, y esta dirección tiene %3. Primero agregale %2.</translation>
    </message>
    <message>
        <source>The %1 wallet could not tell whether the payment went out. Try again: a repeated SEND broadcasts the same transaction, never a second one.</source>
        <translation>La billetera de %1 no pudo saber si el pago salió. Probá de nuevo: un nuevo ENVIAR transmite la misma transacción, nunca una segunda.</translation>
    </message>
    <message>
        <source>This is an address for %1; this account sends %2.</source>
        <translation>Esta es una dirección de %1; esta cuenta envía %2.</translation>
    </message>
    <message>
        <source>This is not a valid %1 address, or it is mistyped.</source>
        <translation>No es una dirección de %1 válida, o está mal escrita.</translation>
    </message>
    <message>
        <source>Enter the amount in plain digits, such as 0.5, without an exponent.</source>
        <translation>Ingresá el monto con dígitos simples, por ejemplo 0.5, sin exponente.</translation>
    </message>
    <message>
        <source>Enter the amount without a sign, such as 0.5.</source>
        <translation>Ingresá el monto sin signo, por ejemplo 0.5.</translation>
    </message>
    <message>
        <source>%1 has at most %2 digits after the decimal point.</source>
        <translation>%1 admite como máximo %2 decimales.</translation>
    </message>
    <message>
        <source>The amount is too large.</source>
        <translation>El monto es demasiado grande.</translation>
    </message>
    <message>
        <source>This is not a valid %1 address for this network.</source>
        <translation>Esta no es una dirección %1 válida para esta red.</translation>
    </message>
    <message>
        <source>The %1 balance is held in outputs too small to pay this amount in one transaction. Send a smaller amount, or first send the whole balance to your own address with 100% to join them, then try again.</source>
        <translation>El saldo de %1 está en salidas demasiado chicas para pagar este monto en una sola transacción. Enviá un monto menor, o primero enviá todo el saldo a tu propia dirección con 100% para juntarlas, y después probá de nuevo.</translation>
    </message>
    <message>
        <source>The %1 network refused the payment. Check the address and the amount, and try again.</source>
        <translation>La red %1 rechazó el pago. Revisá la dirección y el monto, y probá de nuevo.</translation>
    </message>
    <message>
        <source>This account is offline: no server is set for its network.</source>
        <translation>Esta cuenta está sin conexión: no hay ningún servidor configurado para su red.</translation>
    </message>
    <message>
        <source>This account is offline: its server does not answer. Sending is possible here as soon as it does.</source>
        <translation>Esta cuenta está sin conexión: su servidor no responde. Vas a poder enviar desde acá en cuanto responda.</translation>
    </message>
    <message>
        <source>Connecting to the server of this account...</source>
        <translation>Conectando con el servidor de esta cuenta...</translation>
    </message>
    <message>
        <source>The balance of this account could not be read. Trying again...</source>
        <translation>No se pudo leer el saldo de esta cuenta. Reintentando...</translation>
    </message>
    <message>
        <source>This account is still syncing with its network. Sending is possible here as soon as it is done.</source>
        <translation>Esta cuenta todavía se está sincronizando con su red. Vas a poder enviar desde acá en cuanto termine.</translation>
    </message>
    <message>
        <source>%1 %2 sent to %3. Transaction: %4</source>
        <translation>%1 %2 enviados a %3. Transacción: %4</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation>%1 a %2</translation>
    </message>
    <message>
        <source>The payment of %1 may not have gone out. Look for it in the history before sending it again.</source>
        <translation>Es posible que el pago de %1 no haya salido. Buscalo en el historial antes de volver a enviarlo.</translation>
    </message>
    <message>
        <source>config.json gives both Monero wallet processes the same port, %1 (rpc-bind-port-main and rpc-bind-port-swaps under servers/monero/rpc-server). That is refused: the swaps&apos; process takes a free port for now. Set two different free ports there.</source>
        <translation>config.json asigna el mismo puerto, %1, a los dos procesos de la billetera Monero (rpc-bind-port-main y rpc-bind-port-swaps en servers/monero/rpc-server). Eso se rechaza: por ahora el proceso de los intercambios toma un puerto libre. Poné ahí dos puertos libres distintos.</translation>
    </message>
    <message>
        <source>Port %1 of the Monero wallet (%2 under servers/monero/rpc-server in config.json) is in use by another program, perhaps another copy of this program. The Monero wallet uses port %3 for now; to keep a port of its own, set a free one there.</source>
        <translation>El puerto %1 de la billetera Monero (%2 en servers/monero/rpc-server de config.json) está en uso por otro programa, quizás otra copia de este programa. Por ahora la billetera Monero usa el puerto %3; para que tenga un puerto propio, poné ahí uno libre.</translation>
    </message>
    <message>
        <source>%1 %2 more is locked and cannot be sent yet.</source>
        <translation>Otros %1 %2 están bloqueados y todavía no se pueden enviar.</translation>
    </message>
    <message>
        <source>The payment may not have gone out: the %1 wallet got no answer to its broadcast. Look for it in the history before sending it again; SEND here repeats the same transaction, never a second one.</source>
        <translation>Es posible que el pago no haya salido: la billetera de %1 no recibió respuesta a su transmisión. Buscalo en el historial antes de volver a enviarlo; ENVIAR acá repite la misma transacción, nunca una segunda.</translation>
    </message>
    <message>
        <source>%1 %3 in all, of which %2 %3 is still locked by the network: the coins of a payment, its change among them, can be sent 10 blocks after it was mined.</source>
        <translation>%1 %3 en total, de los cuales %2 %3 siguen bloqueados por la red: las monedas de un pago, incluido su cambio, se pueden enviar 10 bloques después de que fue minado.</translation>
    </message>
    <message>
        <source>%1 %2 sent to this account are not yet in a block: they count once they are.</source>
        <translation>%1 %2 enviados a esta cuenta todavía no están en un bloque: cuentan en cuanto lo estén.</translation>
    </message>
    <message>
        <source>New swap %1/%2: %3 %1 for %4 %2</source>
        <translation>Nuevo swap %1/%2: %3 %1 por %4 %2</translation>
    </message>
    <message>
        <source>Its server is on %1, not on %2: nothing is read from that server or sent to it.</source>
        <translation>Su servidor está en %1, no en %2: no se lee nada de ese servidor ni se le envía nada.</translation>
    </message>
    <message>
        <source>This account is offline. %1</source>
        <translation>Esta cuenta está sin conexión. %1</translation>
    </message>
    <message>
        <source>offline: other network</source>
        <translation>sin conexión: otra red</translation>
    </message>
    <message>
        <source>locked: %1</source>
        <translation>bloqueado: %1</translation>
    </message>
    <message>
        <source>pending: +%1</source>
        <translation>pendiente: +%1</translation>
    </message>
</context>
<context>
    <name>QuickSwapPageWidget</name>
    <message>
        <source>QUICK SWAP</source>
        <translation>SWAP RÁPIDO</translation>
    </message>
    <message>
        <source>Available:</source>
        <translation>Disponible:</translation>
    </message>
    <message>
        <source>participate tx fee:</source>
        <translation>comisión de tx de participación:</translation>
    </message>
    <message>
        <source>redeem tx fee:</source>
        <translation>comisión de tx de canje:</translation>
    </message>
    <message>
        <source>Total fee:</source>
        <translation>Comisión total:</translation>
    </message>
    <message>
        <source>Rate:</source>
        <translation>Tasa:</translation>
    </message>
    <message>
        <source>EXCHANGE NOW</source>
        <translation>CAMBIAR AHORA</translation>
    </message>
</context>
<context>
    <name>QuotesViewWidget</name>
    <message>
        <source>Market cap:</source>
        <translation>Cap. de mercado:</translation>
    </message>
    <message>
        <source>24h vol:</source>
        <translation>Vol. 24h:</translation>
    </message>
</context>
<context>
    <name>RestoreOrders</name>
    <message>
        <source>Your previous orders are listed below. Would you like to reinstate any of them?</source>
        <translation>Tus órdenes anteriores se listan abajo. ¿Querés restablecer alguna?</translation>
    </message>
    <message>
        <source>REINSTATE</source>
        <translation>RESTABLECER</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>CANCELAR</translation>
    </message>
</context>
<context>
    <name>SeedPhraseDialog</name>
    <message>
        <source>To see the seed phrase please enter your wallet password:</source>
        <translation>Para ver la frase semilla ingresá la contraseña de tu billetera:</translation>
    </message>
    <message>
        <source>SHOW</source>
        <translation>MOSTRAR</translation>
    </message>
    <message>
        <source>COPY TO CLIPBOARD</source>
        <translation>COPIAR AL PORTAPAPELES</translation>
    </message>
</context>
<context>
    <name>SendCoinsDialog</name>
    <message>
        <source>SEND BITCOIN</source>
        <translation>ENVIAR BITCOIN</translation>
    </message>
    <message>
        <source>Amount available to send is</source>
        <translation>Monto disponible para enviar:</translation>
    </message>
    <message>
        <source>Recipient address:</source>
        <translation>Dirección del destinatario:</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Monto</translation>
    </message>
    <message>
        <source>Equivalent to</source>
        <translation>Equivale a</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Comisión de red:</translation>
    </message>
    <message>
        <source>CONTINUE</source>
        <translation>CONTINUAR</translation>
    </message>
    <message>
        <source>You are sending:</source>
        <translation>Estás enviando:</translation>
    </message>
    <message>
        <source>To:</source>
        <translation>A:</translation>
    </message>
    <message>
        <source>Amount :</source>
        <translation>Monto:</translation>
    </message>
    <message>
        <source>Transaction Fee:</source>
        <translation>Comisión de la transacción:</translation>
    </message>
    <message>
        <source>Total Amount:</source>
        <translation>Monto total:</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Atrás</translation>
    </message>
    <message>
        <source>SEND</source>
        <translation>ENVIAR</translation>
    </message>
    <message>
        <source>GOT IT</source>
        <translation>ENTENDIDO</translation>
    </message>
</context>
<context>
    <name>SendConfirmationDialog</name>
    <message>
        <source>Are you sure you want to send</source>
        <translation>¿Seguro que querés enviar</translation>
    </message>
    <message>
        <source>to:</source>
        <translation>a:</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>Monto:</translation>
    </message>
    <message>
        <source>Transaction fee:</source>
        <translation>Comisión de la transacción:</translation>
    </message>
    <message>
        <source>Total Amount:</source>
        <translation>Monto total:</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>CANCELAR</translation>
    </message>
    <message>
        <source>SEND</source>
        <translation>ENVIAR</translation>
    </message>
</context>
<context>
    <name>SettingsGeneralPage</name>
    <message>
        <source>Language</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>SAVE</source>
        <translation>GUARDAR</translation>
    </message>
</context>
<context>
    <name>SettingsKeysPage</name>
    <message>
        <source>***

Your wallet addresses (public keys) are listed below. You may use any of these addresses to receive funds into your wallet.</source>
        <translation>***

Las direcciones (claves públicas) de tu billetera se listan abajo. Podés usar cualquiera de ellas para recibir fondos en tu billetera.</translation>
    </message>
    <message>
        <source>Search ...</source>
        <translation>Buscar ...</translation>
    </message>
</context>
<context>
    <name>SettingsPageWidget</name>
    <message>
        <source>GENERAL</source>
        <translation>GENERAL</translation>
    </message>
    <message>
        <source>SECURITY</source>
        <translation>SEGURIDAD</translation>
    </message>
    <message>
        <source>MY ADDRESSES</source>
        <translation>MIS DIRECCIONES</translation>
    </message>
</context>
<context>
    <name>SettingsSecPage</name>
    <message>
        <source>***

Password keeps your wallet protected via encryption. Attention is needed when changing your password as this action cannot be undone. Always make sure you have a wallet backup written down and safely stored before you continue.</source>
        <translation>***

La contraseña protege tu billetera mediante cifrado. Prestá atención al cambiarla, porque este paso no se puede deshacer. Asegurate siempre de tener una copia de respaldo de tu billetera anotada y guardada en un lugar seguro antes de continuar.</translation>
    </message>
    <message>
        <source>PASSWORD:</source>
        <translation>CONTRASEÑA:</translation>
    </message>
    <message>
        <source>SEED PHRASE:</source>
        <translation>FRASE SEMILLA:</translation>
    </message>
    <message>
        <source>CHANGE</source>
        <translation>CAMBIAR</translation>
    </message>
    <message>
        <source>SHOW</source>
        <translation>MOSTRAR</translation>
    </message>
</context>
<context>
    <name>SideBar</name>
    <message>
        <source>Wallet</source>
        <translation>Billetera</translation>
    </message>
    <message>
        <source>Quotes</source>
        <translation>Cotizaciones</translation>
    </message>
    <message>
        <source>Search ...</source>
        <translation>Buscar ...</translation>
    </message>
</context>
<context>
    <name>SwapContract</name>
    <message>
        <source>%1/%2 cannot be swapped: no swap contract is set (&quot;swap-contracts&quot;/&quot;%3&quot; in blockchain-settings.json)</source>
        <translation>%1/%2 no se puede intercambiar por swap: no hay ningún contrato de swap configurado (&quot;swap-contracts&quot;/&quot;%3&quot; en blockchain-settings.json)</translation>
    </message>
</context>
<context>
    <name>SwapLog</name>
    <message>
        <source>Maker</source>
        <translation>Creador</translation>
    </message>
    <message>
        <source>Taker</source>
        <translation>Tomador</translation>
    </message>
    <message>
        <source>fund transaction</source>
        <translation>transacción de financiación</translation>
    </message>
    <message>
        <source>fund create transaction</source>
        <translation>transacción de creación del swap</translation>
    </message>
    <message>
        <source>fund ERC20 transaction</source>
        <translation>transacción de financiación ERC20</translation>
    </message>
    <message>
        <source>fund get asset transaction</source>
        <translation>transacción de obtención del activo</translation>
    </message>
    <message>
        <source>deploy transaction</source>
        <translation>transacción de despliegue</translation>
    </message>
    <message>
        <source>set ready transaction</source>
        <translation>transacción de marcado como listo</translation>
    </message>
    <message>
        <source>redeem transaction</source>
        <translation>transacción de canje</translation>
    </message>
    <message>
        <source>refund transaction</source>
        <translation>transacción de reembolso</translation>
    </message>
    <message>
        <source>cancel transaction</source>
        <translation>transacción de cancelación</translation>
    </message>
    <message>
        <source>punish transaction</source>
        <translation>transacción de penalización</translation>
    </message>
    <message>
        <source>Start swap</source>
        <translation>Swap iniciado</translation>
    </message>
    <message>
        <source>Finished</source>
        <translation>Finalizado</translation>
    </message>
    <message>
        <source>Swap created, id: %1</source>
        <translation>Swap creado, id: %1</translation>
    </message>
    <message>
        <source>Your are %1</source>
        <translation>Tu rol: %1</translation>
    </message>
    <message>
        <source>UTC time checking</source>
        <translation>Verificación de la hora UTC</translation>
    </message>
    <message>
        <source>UTC time checking successfully passed</source>
        <translation>Verificación de la hora UTC superada</translation>
    </message>
    <message>
        <source>UTC time checking failed. The time difference is too big.</source>
        <translation>La verificación de la hora UTC falló. La diferencia horaria es demasiado grande.</translation>
    </message>
    <message>
        <source>UTC time checking timed out</source>
        <translation>La verificación de la hora UTC agotó el tiempo de espera</translation>
    </message>
    <message>
        <source>Invalid data</source>
        <translation>Datos no válidos</translation>
    </message>
    <message>
        <source>Communication data set successfully</source>
        <translation>Datos de comunicación establecidos correctamente</translation>
    </message>
    <message>
        <source>Failed to setup communication data</source>
        <translation>No se pudieron establecer los datos de comunicación</translation>
    </message>
    <message>
        <source>Failed to check balance: %1</source>
        <translation>No se pudo verificar el saldo: %1</translation>
    </message>
    <message>
        <source>%1 has insufficient funds to complete the swap</source>
        <translation>%1 no tiene fondos suficientes para completar el swap</translation>
    </message>
    <message>
        <source>An error has occurred in the protocol, swap will continue in error mode</source>
        <translation>Ocurrió un error en el protocolo; el swap continuará en modo de error</translation>
    </message>
    <message>
        <source>Counterparty&apos;s %1 message refused: %2</source>
        <translation>Mensaje %1 de la contraparte rechazado: %2</translation>
    </message>
    <message>
        <source>Funds blocking time has expired</source>
        <translation>Expiró el tiempo de bloqueo de los fondos</translation>
    </message>
    <message>
        <source>Funding is named by another swap</source>
        <translation>La financiación está indicada por otro swap</translation>
    </message>
    <message>
        <source>Locktime of funding expired</source>
        <translation>Expiró el tiempo de bloqueo de la financiación</translation>
    </message>
    <message>
        <source>Waiting for cancellation</source>
        <translation>Esperando la cancelación</translation>
    </message>
    <message>
        <source>Secret exchange completed</source>
        <translation>Intercambio de secretos completado</translation>
    </message>
    <message>
        <source>Failed to verify adaptor signature of the redeem transaction</source>
        <translation>No se pudo verificar la firma adaptadora de la transacción de canje</translation>
    </message>
    <message>
        <source>The secret taken from the contract does not spend the shared Monero wallet</source>
        <translation>El secreto tomado del contrato no permite gastar la billetera Monero compartida</translation>
    </message>
    <message>
        <source>The fund transaction was never published</source>
        <translation>La transacción de financiación nunca se publicó</translation>
    </message>
    <message>
        <source>The swap failed before its fund transaction was sent</source>
        <translation>El swap falló antes de enviar su transacción de financiación</translation>
    </message>
    <message>
        <source>No funding transaction can be mined any more</source>
        <translation>Ya no se puede minar ninguna transacción de financiación</translation>
    </message>
    <message>
        <source>Funding transaction can no longer be mined, txid: %1</source>
        <translation>La transacción de financiación ya no se puede minar, txid: %1</translation>
    </message>
    <message>
        <source>Funding transaction mined after all, txid: %1</source>
        <translation>La transacción de financiación se minó de todos modos, txid: %1</translation>
    </message>
    <message>
        <source>Transaction mined after all, txid: %1</source>
        <translation>La transacción se minó de todos modos, txid: %1</translation>
    </message>
    <message>
        <source>Failed to send punish transaction (inputs missing or spent)</source>
        <translation>No se pudo enviar la transacción de penalización (entradas faltantes o gastadas)</translation>
    </message>
    <message>
        <source>Failed to send refund transaction (inputs missing or spent)</source>
        <translation>No se pudo enviar la transacción de reembolso (entradas faltantes o gastadas)</translation>
    </message>
    <message>
        <source>Deploy transaction failed</source>
        <translation>La transacción de despliegue falló</translation>
    </message>
    <message>
        <source>Fund transaction failed</source>
        <translation>La transacción de financiación falló</translation>
    </message>
    <message>
        <source>Redeem transaction failed</source>
        <translation>La transacción de canje falló</translation>
    </message>
    <message>
        <source>Refund transaction failed</source>
        <translation>La transacción de reembolso falló</translation>
    </message>
    <message>
        <source>The blockchain was automatically scanned for the presence of a redeem transaction.</source>
        <translation>Se examinó automáticamente la blockchain en busca de una transacción de canje.</translation>
    </message>
    <message>
        <source>The blockchain was automatically scanned for the presence of a refund transaction.</source>
        <translation>Se examinó automáticamente la blockchain en busca de una transacción de reembolso.</translation>
    </message>
    <message>
        <source>Error while funding</source>
        <translation>Error durante la financiación</translation>
    </message>
    <message>
        <source>Error while redeeming</source>
        <translation>Error durante el canje</translation>
    </message>
    <message>
        <source>Error while refunding</source>
        <translation>Error durante el reembolso</translation>
    </message>
    <message>
        <source>%1 funding completed</source>
        <translation>%1: financiación completada</translation>
    </message>
    <message>
        <source>%1 set ready completed</source>
        <translation>%1: marcado como listo completado</translation>
    </message>
    <message>
        <source>%1 redeeming completed</source>
        <translation>%1: canje completado</translation>
    </message>
    <message>
        <source>%1 refunding completed</source>
        <translation>%1: reembolso completado</translation>
    </message>
    <message>
        <source>%1 canceling completed</source>
        <translation>%1: cancelación completada</translation>
    </message>
    <message>
        <source>%1 funding error</source>
        <translation>%1: error de financiación</translation>
    </message>
    <message>
        <source>%1 set ready error</source>
        <translation>%1: error al marcar como listo</translation>
    </message>
    <message>
        <source>%1 redeeming error</source>
        <translation>%1: error de canje</translation>
    </message>
    <message>
        <source>%1 refunding error</source>
        <translation>%1: error de reembolso</translation>
    </message>
    <message>
        <source>%1 redeem error</source>
        <translation>%1: error de canje</translation>
    </message>
    <message>
        <source>%1 refund error</source>
        <translation>%1: error de reembolso</translation>
    </message>
    <message>
        <source>%1 sent his secret</source>
        <translation>%1 envió su secreto</translation>
    </message>
    <message>
        <source>%1 received secret</source>
        <translation>%1 recibió el secreto</translation>
    </message>
    <message>
        <source>%1 verified secret</source>
        <translation>%1 verificó el secreto</translation>
    </message>
    <message>
        <source>%1 not verified secret</source>
        <translation>%1 no pudo verificar el secreto</translation>
    </message>
    <message>
        <source>%1 extracted secrets successfully</source>
        <translation>%1 extrajo los secretos correctamente</translation>
    </message>
    <message>
        <source>%1 extracted keys successfully</source>
        <translation>%1 extrajo las claves correctamente</translation>
    </message>
    <message>
        <source>%1 did not complete the refund on time</source>
        <translation>%1 no completó el reembolso a tiempo</translation>
    </message>
    <message>
        <source>%1 contract is already spent</source>
        <translation>%1: el contrato ya fue gastado</translation>
    </message>
    <message>
        <source>%1 fund transaction has another lock time than agreed</source>
        <translation>%1: la transacción de financiación tiene otro tiempo de bloqueo que el acordado</translation>
    </message>
    <message>
        <source>%1 redeem transaction not sent: too little of the first lock is left for it to be mined ahead of the cancel</source>
        <translation>%1: transacción de canje no enviada: queda muy poco del primer bloqueo para minarla antes de la cancelación</translation>
    </message>
    <message>
        <source>%1 redeem transaction not mined before the first lock passed: canceling</source>
        <translation>%1: la transacción de canje no se minó antes de que pasara el primer bloqueo: cancelando</translation>
    </message>
    <message>
        <source>%1 redeem transaction mined ahead of the cancel, txid: %2</source>
        <translation>%1: la transacción de canje se minó antes de la cancelación, txid: %2</translation>
    </message>
    <message>
        <source>%1 redeem transaction not sent: %2</source>
        <translation>%1: transacción de canje no enviada: %2</translation>
    </message>
    <message>
        <source>%1 %2 dropped: its input was spent by another transaction</source>
        <translation>%1: %2 descartada: su entrada fue gastada por otra transacción</translation>
    </message>
    <message>
        <source>%1 %2 broadcast, txid: %3</source>
        <translation>%1: %2 difundida, txid: %3</translation>
    </message>
    <message>
        <source>%1 %2 confirmed, confirmations count: %3</source>
        <translation>%1: %2 confirmada, confirmaciones: %3</translation>
    </message>
    <message>
        <source>%1 %2 verified</source>
        <translation>%1: %2 verificada</translation>
    </message>
    <message>
        <source>%1 %2 not verified</source>
        <translation>%1: %2 no verificada</translation>
    </message>
    <message>
        <source>%1 %2 failed</source>
        <translation>%1: %2 fallida</translation>
    </message>
    <message>
        <source>contract address</source>
        <translation>dirección del contrato</translation>
    </message>
    <message>
        <source>contract swap id</source>
        <translation>id del swap en el contrato</translation>
    </message>
    <message>
        <source>Redeem transaction moved nothing: the contract still holds its value, txid: %1</source>
        <translation>La transacción de canje no movió nada: el contrato aún conserva su valor, txid: %1</translation>
    </message>
    <message>
        <source>Redeem transaction moved nothing: the contract had already paid out, txid: %1</source>
        <translation>La transacción de canje no movió nada: el contrato ya había pagado, txid: %1</translation>
    </message>
    <message>
        <source>Refund transaction moved nothing: the contract still holds its value, txid: %1</source>
        <translation>La transacción de reembolso no movió nada: el contrato aún conserva su valor, txid: %1</translation>
    </message>
    <message>
        <source>Refund transaction moved nothing: the contract had already paid out, txid: %1</source>
        <translation>La transacción de reembolso no movió nada: el contrato ya había pagado, txid: %1</translation>
    </message>
    <message>
        <source>The %1 was replaced with one paying a higher fee, txid: %2</source>
        <translation>La %1 fue reemplazada por otra que paga una comisión mayor, txid: %2</translation>
    </message>
    <message>
        <source>The %1 waits unconfirmed: a child paying a higher fee was sent, txid: %2</source>
        <translation>La %1 espera sin confirmar: se envió una transacción hija que paga una comisión mayor, txid: %2</translation>
    </message>
    <message>
        <source>Fee held at the cap of %1 sat, below the %2 sat the chain asks: the %3 may wait</source>
        <translation>Comisión limitada al tope de %1 sat, por debajo de los %2 sat que pide la cadena: la %3 puede demorarse</translation>
    </message>
    <message>
        <source>Nonce gap before the %1 at nonce %2 filled at nonce %3, txid: %4</source>
        <translation>Hueco de nonce antes de la %1 en el nonce %2, cubierto con el nonce %3, txid: %4</translation>
    </message>
    <message>
        <source>This version cannot run the step &quot;%1&quot; of a Monero swap; nothing was locked</source>
        <translation>Esta versión no puede ejecutar el paso &quot;%1&quot; de un swap de Monero; no se bloqueó nada</translation>
    </message>
    <message>
        <source>Counterparty&apos;s lock is already spent: nothing was locked against it</source>
        <translation>El bloqueo de la contraparte ya fue gastado: no se bloqueó nada contra él</translation>
    </message>
    <message>
        <source>The swap setup timed out before anything was locked</source>
        <translation>La preparación del swap expiró antes de bloquear nada</translation>
    </message>
    <message>
        <source>Counterparty&apos;s %1 message has no known status</source>
        <translation>El mensaje %1 de la contraparte no tiene un estado conocido</translation>
    </message>
    <message>
        <source>Swap ended before anything was locked: %1</source>
        <translation>Swap terminado antes de bloquear nada: %1</translation>
    </message>
    <message>
        <source>Counterparty&apos;s %1 message refused: its data is not readable</source>
        <translation>Mensaje %1 de la contraparte rechazado: sus datos no son legibles</translation>
    </message>
    <message>
        <source>%1 deploy and fund transactions verified</source>
        <translation>%1: transacciones de despliegue y financiación verificadas</translation>
    </message>
    <message>
        <source>%1 deploy and fund transactions not verified</source>
        <translation>%1: transacciones de despliegue y financiación no verificadas</translation>
    </message>
    <message>
        <source>%1 punishing completed</source>
        <translation>%1: penalización completada</translation>
    </message>
    <message>
        <source>Locktime check failed</source>
        <translation>Falló la verificación del tiempo de bloqueo</translation>
    </message>
    <message>
        <source>Relative locktime check failed</source>
        <translation>Falló la verificación del tiempo de bloqueo relativo</translation>
    </message>
    <message>
        <source>Secret hash check failed</source>
        <translation>Falló la verificación del hash del secreto</translation>
    </message>
    <message>
        <source>Identity check failed</source>
        <translation>Falló la verificación de identidad</translation>
    </message>
    <message>
        <source>Invalid DLEQ proof</source>
        <translation>Prueba DLEQ no válida</translation>
    </message>
    <message>
        <source>Secret hash is used by another swap</source>
        <translation>El hash del secreto lo usa otro swap</translation>
    </message>
    <message>
        <source>Swap refused before anything was locked, a fee is out of bounds: %1</source>
        <translation>Swap rechazado antes de bloquear nada, una comisión está fuera de límites: %1</translation>
    </message>
    <message>
        <source>Invalid outputs of the fund transaction</source>
        <translation>Salidas no válidas de la transacción de financiación</translation>
    </message>
    <message>
        <source>Invalid cancel transaction</source>
        <translation>Transacción de cancelación no válida</translation>
    </message>
    <message>
        <source>Invalid inputs of the cancel transaction</source>
        <translation>Entradas no válidas de la transacción de cancelación</translation>
    </message>
    <message>
        <source>Invalid outputs of the cancel transaction</source>
        <translation>Salidas no válidas de la transacción de cancelación</translation>
    </message>
    <message>
        <source>Invalid amount of the cancel transaction</source>
        <translation>Monto no válido de la transacción de cancelación</translation>
    </message>
    <message>
        <source>Invalid endorsement of the cancel transaction</source>
        <translation>Aval no válido de la transacción de cancelación</translation>
    </message>
    <message>
        <source>Invalid signature of the cancel transaction</source>
        <translation>Firma no válida de la transacción de cancelación</translation>
    </message>
    <message>
        <source>Invalid refund transaction</source>
        <translation>Transacción de reembolso no válida</translation>
    </message>
    <message>
        <source>Invalid inputs of the refund transaction</source>
        <translation>Entradas no válidas de la transacción de reembolso</translation>
    </message>
    <message>
        <source>Invalid amount of the refund transaction</source>
        <translation>Monto no válido de la transacción de reembolso</translation>
    </message>
    <message>
        <source>Failed to sign cancel transaction</source>
        <translation>No se pudo firmar la transacción de cancelación</translation>
    </message>
    <message>
        <source>Failed to verify adaptor signature of the refund transaction</source>
        <translation>No se pudo verificar la firma adaptadora de la transacción de reembolso</translation>
    </message>
    <message>
        <source>Fund create transaction failed</source>
        <translation>La transacción de creación del swap falló</translation>
    </message>
    <message>
        <source>Fund ERC20 transaction failed</source>
        <translation>La transacción de financiación ERC20 falló</translation>
    </message>
    <message>
        <source>Fund get asset transaction failed</source>
        <translation>La transacción de obtención del activo falló</translation>
    </message>
    <message>
        <source>Set ready transaction failed</source>
        <translation>La transacción de marcado como listo falló</translation>
    </message>
    <message>
        <source>The blockchain was automatically scanned for the presence of a set ready transaction.</source>
        <translation>Se examinó automáticamente la blockchain en busca de una transacción de marcado como listo.</translation>
    </message>
    <message>
        <source>Error while the secret exchange</source>
        <translation>Error durante el intercambio de secretos</translation>
    </message>
    <message>
        <source>%1 contract is no longer on the chain: a reorganisation took its funding back, and no redeem of it can be mined</source>
        <translation>El contrato %1 ya no está en la cadena: una reorganización revirtió su fondeo y ningún canje de él puede minarse</translation>
    </message>
    <message>
        <source>%1 lock is no longer on the chain: a reorganisation took it back and spent its inputs elsewhere, and nothing of this swap can be redeemed, cancelled or refunded from it</source>
        <translation>El bloqueo %1 ya no está en la cadena: una reorganización lo revirtió y gastó sus entradas en otra parte, y nada de este intercambio puede canjearse, cancelarse ni reembolsarse desde él</translation>
    </message>
    <message>
        <source>The block holding transaction %1 changed; its lock now counts from %2</source>
        <translation>El bloque que contiene la transacción %1 cambió; su bloqueo ahora cuenta desde %2</translation>
    </message>
    <message>
        <source>%1 fund transaction can never be mined: its inputs are no longer on the chain</source>
        <translation>%1: la transacción de financiación nunca podrá incluirse en un bloque: sus entradas ya no están en la cadena</translation>
    </message>
    <message>
        <source>Server %1 did not show transaction %2, which server %3 lists</source>
        <translation>El servidor %1 no mostró la transacción %2, que el servidor %3 sí lista</translation>
    </message>
</context>
<context>
    <name>SwapProgress</name>
    <message>
        <source>Initialization</source>
        <translation>Inicialización</translation>
    </message>
    <message>
        <source>UTC time checking</source>
        <translation>Verificación de la hora UTC</translation>
    </message>
    <message>
        <source>Balance checking</source>
        <translation>Verificación del saldo</translation>
    </message>
    <message>
        <source>Prepare transactions</source>
        <translation>Preparar transacciones</translation>
    </message>
    <message>
        <source>Started</source>
        <translation>Iniciado</translation>
    </message>
    <message>
        <source>Deploying</source>
        <translation>Desplegando</translation>
    </message>
    <message>
        <source>Funding</source>
        <translation>Financiando</translation>
    </message>
    <message>
        <source>Get asset</source>
        <translation>Obtener activo</translation>
    </message>
    <message>
        <source>Transfer ERC20</source>
        <translation>Transferencia ERC20</translation>
    </message>
    <message>
        <source>Secret exchange</source>
        <translation>Intercambio de secretos</translation>
    </message>
    <message>
        <source>Secrets exchange</source>
        <translation>Intercambio de secretos</translation>
    </message>
    <message>
        <source>Set ready</source>
        <translation>Marcar como listo</translation>
    </message>
    <message>
        <source>Ready setting</source>
        <translation>Marcando como listo</translation>
    </message>
    <message>
        <source>Waiting for readiness</source>
        <translation>Esperando que esté listo</translation>
    </message>
    <message>
        <source>Redeeming</source>
        <translation>Canjeando</translation>
    </message>
    <message>
        <source>Refunding</source>
        <translation>Reembolsando</translation>
    </message>
    <message>
        <source>Canceling</source>
        <translation>Cancelando</translation>
    </message>
    <message>
        <source>Punishing</source>
        <translation>Penalizando</translation>
    </message>
    <message>
        <source>Finished</source>
        <translation>Finalizado</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
</context>
<context>
    <name>velkor::models::NotificationsTableModel</name>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Información</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Advertencia</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Texto</translation>
    </message>
</context>
<context>
    <name>velkor::models::OrdersTableModel</name>
    <message>
        <source>Limit</source>
        <translation>Límite</translation>
    </message>
    <message>
        <source>Floating</source>
        <translation>Flotante</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>velkor::models::SwapsTableModel</name>
    <message>
        <source>From</source>
        <translation>Desde</translation>
    </message>
    <message>
        <source>To</source>
        <translation>Hacia</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>Precio</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Estado</translation>
    </message>
</context>
<context>
    <name>velkor::models::TransactionsHistoryTableModel</name>
    <message>
        <source>Not mined</source>
        <translation>Sin confirmar</translation>
    </message>
    <message>
        <source>Swap contract call</source>
        <translation>Llamada al contrato del swap</translation>
    </message>
    <message>
        <source>A call of a swap&apos;s contract: it moves no %1, only its network fee is paid.</source>
        <translation>Una llamada al contrato del swap: no mueve %1, solo se paga su comisión de red.</translation>
    </message>
</context>
</TS>
