<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>AppData</name>
    <message>
        <source>file system is not initialilzed</source>
        <translation>o sistema de arquivos não foi inicializado</translation>
    </message>
    <message>
        <source>wallet data file not exists</source>
        <translation>o arquivo de dados da carteira não existe</translation>
    </message>
    <message>
        <source>failed to open wallet data file</source>
        <translation>falha ao abrir o arquivo de dados da carteira</translation>
    </message>
    <message>
        <source>failed to unpack wallet data</source>
        <translation>falha ao descompactar os dados da carteira</translation>
    </message>
    <message>
        <source>invalid password</source>
        <translation>senha inválida</translation>
    </message>
    <message>
        <source>failed to update wallet data file</source>
        <translation>falha ao atualizar o arquivo de dados da carteira</translation>
    </message>
    <message>
        <source>wallet data file is damaged</source>
        <translation>o arquivo de dados da carteira está danificado</translation>
    </message>
    <message>
        <source>not enough memory to open wallet data file</source>
        <translation>memória insuficiente para abrir o arquivo de dados da carteira</translation>
    </message>
</context>
<context>
    <name>CurControlWidget</name>
    <message>
        <source>Are you sure you want to rescan the %1 blockchain? This may take a long time.</source>
        <translation>Tem certeza de que deseja reescanear a blockchain de %1? Isso pode demorar bastante.</translation>
    </message>
    <message>
        <source>WARNING</source>
        <translation>AVISO</translation>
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
        <translation>COPIADO!</translation>
    </message>
    <message>
        <source>COPY</source>
        <translation>COPIAR</translation>
    </message>
    <message>
        <source>Your %1 public address:</source>
        <translation>Seu endereço público de %1:</translation>
    </message>
</context>
<context>
    <name>ExchangePageWidget</name>
    <message>
        <source>TRADE</source>
        <translation>NEGOCIAR</translation>
    </message>
</context>
<context>
    <name>ExchangeTradePage</name>
    <message>
        <source>Connecting to P2P mesh...</source>
        <translation>Conectando à rede P2P...</translation>
    </message>
    <message>
        <source>Connected to P2P mesh</source>
        <translation>Conectado à rede P2P</translation>
    </message>
    <message>
        <source>Available:</source>
        <translation>Disponível:</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Quantidade</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Maximum amount is 100% minus on-chain fees&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;A quantidade máxima é 100% menos as taxas on-chain&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Avançado</translation>
    </message>
    <message>
        <source>Lot Size</source>
        <translation>Tamanho do lote</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Determines how your order is divided into multiple orders in the order book. Optimized setting minimizes the number of orders, reducing total miner fees, as each fill requires a miner fee. Optimized is perfect for keeping costs low and should not be changed for most traders. Experienced users can customize lot size to fit their specific trading strategy.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Determina como sua ordem é dividida em várias ordens no livro de ordens. Optimized reduz o número de ordens e assim as taxas de mineração totais, pois cada execução exige uma taxa. Optimized mantém os custos baixos e a maioria dos traders não deve alterá-lo. Usuários experientes podem ajustar o tamanho do lote à sua estratégia.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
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
        <translation>LIVRO DE ORDENS</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;img src=&quot;:/res/svg/ui/orderbook-legend-green.svg&quot;/&gt; - buy orders with potential to match your sell order.&lt;/p&gt;&lt;p&gt;&lt;img src=&quot;:/res/svg/ui/orderbook-legend-red.svg&quot;/&gt; - sell orders with potential to match your buy order.&lt;/p&gt;&lt;p&gt;&lt;img src=&quot;:/res/svg/ui/orderbook-legend-grey.svg&quot;/&gt; - orders that can not match with your order due to lot size restrictions.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;img src=&quot;:/res/svg/ui/orderbook-legend-green.svg&quot;/&gt; - ordens de compra que podem casar com sua ordem de venda.&lt;/p&gt;&lt;p&gt;&lt;img src=&quot;:/res/svg/ui/orderbook-legend-red.svg&quot;/&gt; - ordens de venda que podem casar com sua ordem de compra.&lt;/p&gt;&lt;p&gt;&lt;img src=&quot;:/res/svg/ui/orderbook-legend-grey.svg&quot;/&gt; - ordens que não podem casar com a sua por causa do tamanho do lote.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Market Price - </source>
        <translation>Preço de mercado - </translation>
    </message>
    <message>
        <source>ACTIVE ORDERS</source>
        <translation>ORDENS ATIVAS</translation>
    </message>
    <message>
        <source>No active orders yet</source>
        <translation>Ainda não há ordens ativas</translation>
    </message>
    <message>
        <source>SWAPS IN PROGRESS</source>
        <translation>SWAPS EM ANDAMENTO</translation>
    </message>
    <message>
        <source>No swaps in progress yet</source>
        <translation>Ainda não há swaps em andamento</translation>
    </message>
    <message>
        <source>RECENT SWAPS</source>
        <translation>SWAPS RECENTES</translation>
    </message>
    <message>
        <source>No recent swaps yet</source>
        <translation>Ainda não há swaps recentes</translation>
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
        <translation>Preço ou porcentagem inválidos</translation>
    </message>
    <message>
        <source>Invalid lot</source>
        <translation>Lote inválido</translation>
    </message>
    <message>
        <source>Failed to determine lot size</source>
        <translation>Não foi possível determinar o tamanho do lote</translation>
    </message>
    <message>
        <source>The entered amount cannot be divided into lots</source>
        <translation>A quantidade informada não pode ser dividida em lotes</translation>
    </message>
    <message>
        <source>No orders selected</source>
        <translation>Nenhuma ordem selecionada</translation>
    </message>
    <message>
        <source>Placing order...</source>
        <translation>Enviando ordem...</translation>
    </message>
    <message>
        <source>Send as multiple orders to minimize blockchain fees</source>
        <translation>Enviar como várias ordens para reduzir as taxas da blockchain</translation>
    </message>
    <message>
        <source>User defined lot size %1</source>
        <translation>Tamanho de lote definido pelo usuário %1</translation>
    </message>
    <message>
        <source>Insufficient funds: available - %1 %2, required - %3 %4</source>
        <translation>Saldo insuficiente: disponível - %1 %2, necessário - %3 %4</translation>
    </message>
    <message>
        <source>Client is not connected</source>
        <translation>O cliente não está conectado</translation>
    </message>
    <message>
        <source>Placing orders...</source>
        <translation>Enviando ordens...</translation>
    </message>
    <message>
        <source>Failed to place orders</source>
        <translation>Não foi possível enviar as ordens</translation>
    </message>
    <message>
        <source>Canceling order...</source>
        <translation>Cancelando ordem...</translation>
    </message>
    <message>
        <source>Failed to cancel order</source>
        <translation>Não foi possível cancelar a ordem</translation>
    </message>
    <message>
        <source>Orders placed</source>
        <translation>Ordens enviadas</translation>
    </message>
    <message>
        <source>Orders canceled</source>
        <translation>Ordens canceladas</translation>
    </message>
    <message>
        <source>Orders sending timeout exceeded. Continue waiting?</source>
        <translation>Tempo de envio das ordens esgotado. Continuar aguardando?</translation>
    </message>
    <message>
        <source>Failed to publish orders</source>
        <translation>Não foi possível publicar as ordens</translation>
    </message>
    <message>
        <source>Order canceling timeout exceeded. Continue waiting?</source>
        <translation>Tempo de cancelamento da ordem esgotado. Continuar aguardando?</translation>
    </message>
    <message>
        <source>Some orders with %1 were automatically deleted due to insufficient balance</source>
        <translation>Algumas ordens com %1 foram excluídas automaticamente por saldo insuficiente</translation>
    </message>
    <message>
        <source>The P2P network cannot be reached: too few of its nodes answer.
Trading waits for the network; deposits, balances and settings can be used meanwhile.
Check the internet connection and the bootstrap nodes (&quot;bootstrap-nodes&quot; in config.json).</source>
        <translation>Não é possível alcançar a rede P2P: poucos dos seus nós respondem.
A negociação aguarda a rede; enquanto isso, depósitos, saldos e configurações podem ser usados.
Verifique a conexão com a internet e os nós de inicialização (&quot;bootstrap-nodes&quot; em config.json).</translation>
    </message>
    <message>
        <source>The P2P relay of this program could not start: %1
It tries again by itself. Trading waits for it; deposits, balances and settings can be used meanwhile.</source>
        <translation>O relay P2P deste programa não pôde iniciar: %1
Ele tenta de novo sozinho. A negociação aguarda por ele; enquanto isso, depósitos, saldos e configurações podem ser usados.</translation>
    </message>
    <message>
        <source>The balance of %1 is not known yet</source>
        <translation>O saldo de %1 ainda não é conhecido</translation>
    </message>
    <message>
        <source>the %1 server does not answer</source>
        <translation>o servidor de %1 não responde</translation>
    </message>
    <message>
        <source>the %1 server cannot be reached (%2)</source>
        <translation>não é possível conectar ao servidor de %1 (%2)</translation>
    </message>
    <message>
        <source>The network fee is still being estimated: try again in a moment</source>
        <translation>A taxa de rede ainda está sendo estimada: tente novamente em instantes</translation>
    </message>
    <message>
        <source>The network fee is unknown: %1</source>
        <translation>A taxa de rede é desconhecida: %1</translation>
    </message>
    <message>
        <source>No spot price yet: a floating price needs market data, a fixed one does not</source>
        <translation>Ainda não há preço de mercado: um preço flutuante precisa de dados de mercado, um fixo não</translation>
    </message>
    <message>
        <source>Enter a valid limit price</source>
        <translation>Digite um preço limite válido</translation>
    </message>
    <message>
        <source>Enter a valid amount</source>
        <translation>Digite uma quantidade válida</translation>
    </message>
    <message>
        <source>Enter a valid total</source>
        <translation>Digite um total válido</translation>
    </message>
    <message>
        <source>The pair&apos;s base asset is unknown</source>
        <translation>O ativo base do par é desconhecido</translation>
    </message>
    <message>
        <source>The pair&apos;s quote asset is unknown</source>
        <translation>O ativo de cotação do par é desconhecido</translation>
    </message>
    <message>
        <source>The %1 balance is not known yet</source>
        <translation>O saldo de %1 ainda não é conhecido</translation>
    </message>
    <message>
        <source>Cannot read &quot;%1&quot; as an amount: use digits and one point, such as 0.05</source>
        <translation>Não é possível ler &quot;%1&quot; como quantidade: use dígitos e um só ponto, como 0.05</translation>
    </message>
    <message>
        <source>Below the minimum order of %1 %2</source>
        <translation>Abaixo da ordem mínima de %1 %2</translation>
    </message>
    <message>
        <source>Not a whole number of lots: use a multiple of %1 %2</source>
        <translation>Não é um número inteiro de lotes: use um múltiplo de %1 %2</translation>
    </message>
    <message>
        <source>The total is below the minimum of %1 %2</source>
        <translation>O total está abaixo do mínimo de %1 %2</translation>
    </message>
    <message>
        <source>Above your balance of %1 %2</source>
        <translation>Acima do seu saldo de %1 %2</translation>
    </message>
    <message>
        <source>Above your balance of %1 %2 once the network fee of %3 %2 is added</source>
        <translation>Acima do seu saldo de %1 %2 ao somar a taxa de rede de %3 %2</translation>
    </message>
</context>
<context>
    <name>HistoryPageWidget</name>
    <message>
        <source>ORDERS</source>
        <translation>ORDENS</translation>
    </message>
    <message>
        <source>TRANSACTIONS</source>
        <translation>TRANSAÇÕES</translation>
    </message>
    <message>
        <source>NOTIFICATIONS</source>
        <translation>NOTIFICAÇÕES</translation>
    </message>
    <message>
        <source>Orders Log</source>
        <translation>Registro de ordens</translation>
    </message>
    <message>
        <source>Transactions Log</source>
        <translation>Registro de transações</translation>
    </message>
    <message>
        <source>No transactions yet</source>
        <translation>Nenhuma transação ainda</translation>
    </message>
    <message>
        <source>Notification Log</source>
        <translation>Registro de notificações</translation>
    </message>
    <message>
        <source>No notifications yet</source>
        <translation>Nenhuma notificação ainda</translation>
    </message>
</context>
<context>
    <name>InitUIWidget</name>
    <message>
        <source>NEW WALLET</source>
        <translation>NOVA CARTEIRA</translation>
    </message>
    <message>
        <source>RESTORE WALLET</source>
        <translation>RESTAURAR CARTEIRA</translation>
    </message>
    <message>
        <source>SET PASSWORD</source>
        <translation>DEFINIR SENHA</translation>
    </message>
    <message>
        <source>BACK</source>
        <translation>VOLTAR</translation>
    </message>
    <message>
        <source>Write down your 24 word Recovery Seed and keep it in a secure place. It can be used to restore your wallet.</source>
        <translation>Anote as 24 palavras da sua frase semente e guarde-as em um lugar seguro. Com elas você pode restaurar sua carteira.</translation>
    </message>
    <message>
        <source>COPY TO CLIPBOARD</source>
        <translation>COPIAR PARA A ÁREA DE TRANSFERÊNCIA</translation>
    </message>
    <message>
        <source>CREATE WALLET</source>
        <translation>CRIAR CARTEIRA</translation>
    </message>
    <message>
        <source>OPEN WALLET</source>
        <translation>ABRIR CARTEIRA</translation>
    </message>
    <message>
        <source>CREATE NEW WALLET</source>
        <translation>CRIAR NOVA CARTEIRA</translation>
    </message>
    <message>
        <source>Input your mnemonic words</source>
        <translation>Digite as palavras da sua frase semente</translation>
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
        <translation>Todos os ativos:</translation>
    </message>
    <message>
        <source>Asset:</source>
        <translation>Ativo:</translation>
    </message>
    <message>
        <source>Public address:</source>
        <translation>Endereço público:</translation>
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
        <translation>OTC direto</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Histórico</translation>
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
        <translation>CANCELAR</translation>
    </message>
</context>
<context>
    <name>OrderOptimization</name>
    <message>
        <source>On-chain Order</source>
        <translation>Ordem on-chain</translation>
    </message>
    <message>
        <source>Breakdown</source>
        <translation>Divisão</translation>
    </message>
    <message>
        <source>Max Fills</source>
        <translation>Execuções máx.</translation>
    </message>
    <message>
        <source>Fee</source>
        <translation>Taxa</translation>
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
        <translation>Fixo</translation>
    </message>
    <message>
        <source>Floating</source>
        <translation>Flutuante</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Fixed – Order at a fixed price limit.&lt;/p&gt;&lt;p&gt;Floating – Order at a constantly changing % of spot price limit.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Fixo – Ordem com preço limite fixo.&lt;/p&gt;&lt;p&gt;Flutuante – Ordem com limite que acompanha um % do preço spot.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Limit Price</source>
        <translation>Preço limite</translation>
    </message>
    <message>
        <source>Price Offset</source>
        <translation>Desvio de preço</translation>
    </message>
    <message>
        <source>Current Spot</source>
        <translation>Spot atual</translation>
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
        <translation>Senha</translation>
    </message>
    <message>
        <source>Repeat password</source>
        <translation>Repita a senha</translation>
    </message>
    <message>
        <source>Failed to get wallet mnemonic!</source>
        <translation>Falha ao obter a frase semente da carteira!</translation>
    </message>
    <message>
        <source>Updating database, please wait...</source>
        <translation>Atualizando o banco de dados, aguarde...</translation>
    </message>
    <message>
        <source>ERROR</source>
        <translation>ERRO</translation>
    </message>
    <message>
        <source>Failed to create or update database</source>
        <translation>Falha ao criar ou atualizar o banco de dados</translation>
    </message>
    <message>
        <source>CLOSE</source>
        <translation>FECHAR</translation>
    </message>
    <message>
        <source>This will remove your orders from the order book until Quorvex restarts, and freeze ongoing swaps!</source>
        <translation>Suas ordens serão retiradas do livro de ordens até o Quorvex reiniciar, e os swaps em andamento serão congelados!</translation>
    </message>
    <message>
        <source>This will remove your orders from the order book until Quorvex restarts!</source>
        <translation>Suas ordens serão retiradas do livro de ordens até o Quorvex reiniciar!</translation>
    </message>
    <message>
        <source>This will freeze your ongoing swaps!</source>
        <translation>Seus swaps em andamento serão congelados!</translation>
    </message>
    <message>
        <source>Are you sure you want to close Quorvex?</source>
        <translation>Tem certeza de que deseja fechar o Quorvex?</translation>
    </message>
    <message>
        <source>WARNING</source>
        <translation>AVISO</translation>
    </message>
    <message>
        <source>LEAVE IT OPEN</source>
        <translation>DEIXAR ABERTO</translation>
    </message>
    <message>
        <source>CLOSE ANYWAY</source>
        <translation>FECHAR MESMO ASSIM</translation>
    </message>
    <message>
        <source>Warning!</source>
        <translation>Atenção!</translation>
    </message>
    <message>
        <source>Please complete the wallet migration by entering the current wallet password. If you don&apos;t do this, you will be asked for the current wallet password again at the next startup to try to complete the migration. Do you want to continue the wallet migration?</source>
        <translation>Conclua a migração da carteira digitando a senha da carteira atual. Se não fizer isso, a senha da carteira atual será pedida novamente na próxima inicialização para tentar concluir a migração. Deseja continuar a migração da carteira?</translation>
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
        <translation>Verifique se você tem uma cópia de segurança das 24 palavras da sua frase semente</translation>
    </message>
    <message>
        <source>Enter mnemonic!</source>
        <translation>Digite a frase semente!</translation>
    </message>
    <message>
        <source>Invalid mnemonic!</source>
        <translation>Frase semente inválida!</translation>
    </message>
    <message>
        <source>Word %1, &quot;%2&quot;, is not in the word list.</source>
        <translation>A palavra %1, &quot;%2&quot;, não está na lista de palavras.</translation>
    </message>
    <message>
        <source>Enter password!</source>
        <translation>Digite a senha!</translation>
    </message>
    <message>
        <source>The password must be at least 8 characters!</source>
        <translation>A senha deve ter pelo menos 8 caracteres!</translation>
    </message>
    <message>
        <source>Password is mismatch!</source>
        <translation>As senhas não coincidem!</translation>
    </message>
    <message>
        <source>Failed to create wallet data file!</source>
        <translation>Falha ao criar o arquivo de dados da carteira!</translation>
    </message>
    <message>
        <source>Failed to load wallet data: %1</source>
        <translation>Falha ao carregar os dados da carteira: %1</translation>
    </message>
    <message>
        <source>Mnemonics do not match (probably a collision)</source>
        <translation>As frases semente não coincidem (provavelmente uma colisão)</translation>
    </message>
    <message>
        <source>Failed to save wallets data!</source>
        <translation>Falha ao salvar a lista de carteiras!</translation>
    </message>
    <message>
        <source>Failed to set wallet mnemonic!</source>
        <translation>Falha ao salvar a frase semente da carteira!</translation>
    </message>
    <message>
        <source>Failed to generate entropy!</source>
        <translation>Falha ao gerar a entropia!</translation>
    </message>
    <message>
        <source>Wallet already exists, try again (probably a collision)</source>
        <translation>A carteira já existe, tente novamente (provavelmente uma colisão)</translation>
    </message>
    <message>
        <source>Seed phrase copied</source>
        <translation>Frase semente copiada</translation>
    </message>
    <message>
        <source>Wallet migration failed!</source>
        <translation>Falha na migração da carteira!</translation>
    </message>
    <message>
        <source>Wallet migration failed: %1</source>
        <translation>Falha na migração da carteira: %1</translation>
    </message>
    <message>
        <source>Previously opened wallet not found!</source>
        <translation>A carteira aberta anteriormente não foi encontrada!</translation>
    </message>
    <message>
        <source>Wallet not found!</source>
        <translation>Carteira não encontrada!</translation>
    </message>
    <message>
        <source>Copied to clipboard</source>
        <translation>Copiado para a área de transferência</translation>
    </message>
    <message>
        <source>Invalid password!</source>
        <translation>Senha inválida!</translation>
    </message>
    <message>
        <source>Configuration changes saved</source>
        <translation>Alterações de configuração salvas</translation>
    </message>
    <message>
        <source>Failed to save configuration changes!</source>
        <translation>Não foi possível salvar as alterações de configuração!</translation>
    </message>
    <message>
        <source>Enter old password!</source>
        <translation>Digite a senha antiga!</translation>
    </message>
    <message>
        <source>Enter new password!</source>
        <translation>Digite a nova senha!</translation>
    </message>
    <message>
        <source>Enter new repeated password!</source>
        <translation>Repita a nova senha!</translation>
    </message>
    <message>
        <source>Password changed!</source>
        <translation>Senha alterada!</translation>
    </message>
    <message>
        <source>Failed to change password: the wallet file could not be written!</source>
        <translation>Senha não alterada: não foi possível gravar o arquivo da carteira!</translation>
    </message>
    <message>
        <source>Failed to change password: invalid old password!</source>
        <translation>Senha não alterada: senha antiga inválida!</translation>
    </message>
    <message>
        <source>Seed phrase</source>
        <translation>Frase semente</translation>
    </message>
    <message>
        <source>Old Password</source>
        <translation>Senha antiga</translation>
    </message>
    <message>
        <source>New password</source>
        <translation>Nova senha</translation>
    </message>
    <message>
        <source>Repeated new password</source>
        <translation>Repita a nova senha</translation>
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
        <translation>Nome: %1
Código: %2
Símbolo: %3
Tipo de token: %4
ID da cadeia: %5
ID da rede: %6
Nome da rede: %7
Contrato: %8</translation>
    </message>
    <message>
        <source>This wallet is open in another copy of the program!</source>
        <translation>Esta carteira está aberta em outra instância do programa!</translation>
    </message>
    <message>
        <source>Failed to save the wallet file: the wallet was not opened. Check the free disk space and the folder&apos;s permissions.</source>
        <translation>Não foi possível salvar o arquivo da carteira: a carteira não foi aberta. Verifique o espaço livre em disco e as permissões da pasta.</translation>
    </message>
    <message>
        <source>The last wallet was never completed and holds no seed phrase; the previous wallet is opened instead.</source>
        <translation>A última carteira nunca foi concluída e não tem frase semente; em vez dela, a carteira anterior é aberta.</translation>
    </message>
    <message>
        <source>The list of wallets was damaged and has been rebuilt from the wallet folders. Enter the password of the last wallet used.</source>
        <translation>A lista de carteiras estava danificada e foi reconstruída a partir das pastas das carteiras. Digite a senha da última carteira usada.</translation>
    </message>
    <message>
        <source>The wallet&apos;s database is missing or empty: stored swaps and orders are not shown. Earlier copies are kept in the wallet&apos;s folder.</source>
        <translation>O banco de dados da carteira está ausente ou vazio: swaps e ordens salvos não são mostrados. Cópias anteriores são mantidas na pasta da carteira.</translation>
    </message>
    <message>
        <source>%1 stored swaps could not be read; they are kept unchanged in the database.</source>
        <translation>Não foi possível ler %1 swaps salvos; eles são mantidos inalterados no banco de dados.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is not a database; it was left untouched.</source>
        <translation>O arquivo &quot;%1&quot; não é um banco de dados; ele foi mantido intacto.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is not a database of this wallet; it was left untouched.</source>
        <translation>O arquivo &quot;%1&quot; não é um banco de dados desta carteira; ele foi mantido intacto.</translation>
    </message>
    <message>
        <source>YES</source>
        <translation>SIM</translation>
    </message>
    <message>
        <source>NO</source>
        <translation>NÃO</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Quantidade</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>Preço</translation>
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
        <translation>Tamanho do lote</translation>
    </message>
    <message>
        <source>You&apos;re using an outdated version.&lt;br&gt;&lt;br&gt;☛ &lt;a href=&quot;%1&quot;&gt;Download the latest version&lt;/a&gt;&lt;br&gt;Your swaps and orders will be restored when you launch the update.</source>
        <translation>Você está usando uma versão desatualizada.&lt;br&gt;&lt;br&gt;☛ &lt;a href=&quot;%1&quot;&gt;Baixe a versão mais recente&lt;/a&gt;&lt;br&gt;Seus swaps e ordens serão restaurados quando você abrir a atualização.</translation>
    </message>
    <message>
        <source>⚠ Update Required</source>
        <translation>⚠ Atualização necessária</translation>
    </message>
    <message>
        <source>QUIT</source>
        <translation>SAIR</translation>
    </message>
    <message>
        <source>☛ &lt;a href=&quot;%1&quot;&gt;Download the latest version&lt;/a&gt;.</source>
        <translation>☛ &lt;a href=&quot;%1&quot;&gt;Baixe a versão mais recente&lt;/a&gt;.</translation>
    </message>
    <message>
        <source>Update Available</source>
        <translation>Atualização disponível</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>offline</source>
        <translation>offline</translation>
    </message>
    <message>
        <source>The server of this account does not answer.</source>
        <translation>O servidor desta conta não responde.</translation>
    </message>
    <message>
        <source>The server of this account cannot be reached: %1</source>
        <translation>Não é possível conectar ao servidor desta conta: %1</translation>
    </message>
    <message>
        <source>A balance shown is the last one known and may be out of date.</source>
        <translation>O saldo exibido é o último conhecido e pode estar desatualizado.</translation>
    </message>
    <message>
        <source>Loading data...</source>
        <translation>Carregando dados...</translation>
    </message>
    <message>
        <source>SEND %1</source>
        <translation>ENVIAR %1</translation>
    </message>
    <message>
        <source>Summary</source>
        <translation>Resumo</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Concluído</translation>
    </message>
    <message>
        <source>Enter the address to send to.</source>
        <translation>Informe o endereço de destino.</translation>
    </message>
    <message>
        <source>This is a main network %1 address; this wallet runs on the test network.</source>
        <translation>Este é um endereço de %1 da rede principal; esta carteira roda na rede de teste.</translation>
    </message>
    <message>
        <source>This is a test network %1 address; this wallet runs on the main network.</source>
        <translation>Este é um endereço de %1 da rede de teste; esta carteira roda na rede principal.</translation>
    </message>
    <message>
        <source>Enter the amount as a number, such as 0.5.</source>
        <translation>Informe o valor como número, por exemplo 0.5.</translation>
    </message>
    <message>
        <source>Enter an amount above zero.</source>
        <translation>Informe um valor acima de zero.</translation>
    </message>
    <message>
        <source>The network does not relay payments below %1.</source>
        <translation>A rede não retransmite pagamentos abaixo de %1.</translation>
    </message>
    <message>
        <source>The amount is more than the %1 available.</source>
        <translation>O valor é maior que os %1 disponíveis.</translation>
    </message>
    <message>
        <source>The amount and the network fee of %1 are more than the %2 available. Lower the amount, or press 100% to send everything less the fee.</source>
        <translation>O valor e a taxa de rede de %1 superam os %2 disponíveis. Diminua o valor ou toque em 100% para enviar tudo menos a taxa.</translation>
    </message>
    <message>
        <source>You are trying to send coins to your address. Do you really want to do this?</source>
        <translation>Você está tentando enviar moedas para o seu próprio endereço. Deseja mesmo fazer isso?</translation>
    </message>
    <message>
        <source>This is an address of this account.</source>
        <translation>Este é um endereço desta conta.</translation>
    </message>
    <message>
        <source>Preparing transaction...</source>
        <translation>Preparando a transação...</translation>
    </message>
    <message>
        <source>Broadcasting transaction...</source>
        <translation>Transmitindo a transação...</translation>
    </message>
    <message>
        <source>%1 %2 sent to %3</source>
        <translation>%1 %2 enviados para %3</translation>
    </message>
    <message>
        <source>Track at:</source>
        <translation>Acompanhe em:</translation>
    </message>
    <message>
        <source>The wallet is not connected to the %1 server. Try again once the account is online.</source>
        <translation>A carteira não está conectada ao servidor de %1. Tente novamente quando a conta estiver online.</translation>
    </message>
    <message>
        <source>The %1 server did not answer in time. Try again: a repeated SEND broadcasts the same transaction, never a second one.</source>
        <translation>O servidor de %1 não respondeu a tempo. Tente novamente: um novo ENVIAR transmite a mesma transação, nunca uma segunda.</translation>
    </message>
    <message>
        <source>This account cannot pay to this address.</source>
        <translation>Esta conta não pode pagar a este endereço.</translation>
    </message>
    <message>
        <source>The amount and the network fee together are more than the balance.</source>
        <translation>O valor e a taxa de rede juntos superam o saldo.</translation>
    </message>
    <message>
        <source>Coins this payment spends were spent meanwhile. Go back and prepare it again.</source>
        <translation>Moedas que este pagamento gasta foram gastas nesse meio-tempo. Volte e prepare-o novamente.</translation>
    </message>
    <message>
        <source>Send coins...</source>
        <translation>Enviando moedas...</translation>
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
        <translation>Quando:</translation>
    </message>
    <message>
        <source>Message:</source>
        <translation>Mensagem:</translation>
    </message>
    <message>
        <source>The capital letters of this address do not match its checksum: a character is mistyped.</source>
        <translation>As letras maiúsculas deste endereço não correspondem à sua soma de verificação: há um caractere digitado errado.</translation>
    </message>
    <message>
        <source>This is the zero address: nobody can spend what is sent to it.</source>
        <translation>Este é o endereço zero: ninguém pode gastar o que for enviado a ele.</translation>
    </message>
    <message>
        <source>The network fee of up to %1 is paid in %2, and this address holds %3. Add %2 to it first.</source>
        <translation>A taxa de rede de até %1 é paga em %2, e este endereço tem %3. Adicione %2 a ele primeiro.</translation>
    </message>
    <message>
        <source>The %1 wallet could not tell whether the payment went out. Try again: a repeated SEND broadcasts the same transaction, never a second one.</source>
        <translation>A carteira de %1 não conseguiu saber se o pagamento saiu. Tente novamente: um novo ENVIAR transmite a mesma transação, nunca uma segunda.</translation>
    </message>
    <message>
        <source>This is an address for %1; this account sends %2.</source>
        <translation>Este é um endereço de %1; esta conta envia %2.</translation>
    </message>
    <message>
        <source>This is not a valid %1 address, or it is mistyped.</source>
        <translation>Este não é um endereço de %1 válido, ou foi digitado errado.</translation>
    </message>
    <message>
        <source>Enter the amount in plain digits, such as 0.5, without an exponent.</source>
        <translation>Digite o valor em dígitos simples, por exemplo 0.5, sem expoente.</translation>
    </message>
    <message>
        <source>Enter the amount without a sign, such as 0.5.</source>
        <translation>Digite o valor sem sinal, por exemplo 0.5.</translation>
    </message>
    <message>
        <source>%1 has at most %2 digits after the decimal point.</source>
        <translation>%1 tem no máximo %2 casas decimais.</translation>
    </message>
    <message>
        <source>The amount is too large.</source>
        <translation>O valor é grande demais.</translation>
    </message>
    <message>
        <source>This is not a valid %1 address for this network.</source>
        <translation>Este não é um endereço %1 válido para esta rede.</translation>
    </message>
    <message>
        <source>The %1 balance is held in outputs too small to pay this amount in one transaction. Send a smaller amount, or first send the whole balance to your own address with 100% to join them, then try again.</source>
        <translation>O saldo de %1 está em saídas pequenas demais para pagar este valor em uma só transação. Envie um valor menor, ou primeiro envie todo o saldo para o seu próprio endereço com 100% para juntá-las, e tente de novo.</translation>
    </message>
    <message>
        <source>The %1 network refused the payment. Check the address and the amount, and try again.</source>
        <translation>A rede %1 recusou o pagamento. Confira o endereço e o valor e tente de novo.</translation>
    </message>
    <message>
        <source>This account is offline: no server is set for its network.</source>
        <translation>Esta conta está offline: nenhum servidor está configurado para a rede dela.</translation>
    </message>
    <message>
        <source>This account is offline: its server does not answer. Sending is possible here as soon as it does.</source>
        <translation>Esta conta está offline: o servidor dela não responde. O envio será possível aqui assim que ele responder.</translation>
    </message>
    <message>
        <source>Connecting to the server of this account...</source>
        <translation>Conectando ao servidor desta conta...</translation>
    </message>
    <message>
        <source>The balance of this account could not be read. Trying again...</source>
        <translation>Não foi possível ler o saldo desta conta. Tentando novamente...</translation>
    </message>
    <message>
        <source>This account is still syncing with its network. Sending is possible here as soon as it is done.</source>
        <translation>Esta conta ainda está sincronizando com a rede dela. O envio será possível aqui assim que terminar.</translation>
    </message>
    <message>
        <source>%1 %2 sent to %3. Transaction: %4</source>
        <translation>%1 %2 enviados para %3. Transação: %4</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation>%1 para %2</translation>
    </message>
    <message>
        <source>The payment of %1 may not have gone out. Look for it in the history before sending it again.</source>
        <translation>O pagamento de %1 pode não ter saído. Procure-o no histórico antes de enviá-lo novamente.</translation>
    </message>
    <message>
        <source>config.json gives both Monero wallet processes the same port, %1 (rpc-bind-port-main and rpc-bind-port-swaps under servers/monero/rpc-server). That is refused: the swaps&apos; process takes a free port for now. Set two different free ports there.</source>
        <translation>O config.json dá a mesma porta, %1, aos dois processos da carteira Monero (rpc-bind-port-main e rpc-bind-port-swaps em servers/monero/rpc-server). Isso é recusado: por enquanto o processo das trocas usa uma porta livre. Defina ali duas portas livres diferentes.</translation>
    </message>
    <message>
        <source>Port %1 of the Monero wallet (%2 under servers/monero/rpc-server in config.json) is in use by another program, perhaps another copy of this program. The Monero wallet uses port %3 for now; to keep a port of its own, set a free one there.</source>
        <translation>A porta %1 da carteira Monero (%2 em servers/monero/rpc-server no config.json) está em uso por outro programa, talvez outra cópia deste programa. Por enquanto a carteira Monero usa a porta %3; para ter uma porta própria, defina ali uma porta livre.</translation>
    </message>
    <message>
        <source>%1 %2 more is locked and cannot be sent yet.</source>
        <translation>Mais %1 %2 estão bloqueados e ainda não podem ser enviados.</translation>
    </message>
    <message>
        <source>The payment may not have gone out: the %1 wallet got no answer to its broadcast. Look for it in the history before sending it again; SEND here repeats the same transaction, never a second one.</source>
        <translation>O pagamento pode não ter saído: a carteira de %1 não recebeu resposta à sua transmissão. Procure-o no histórico antes de enviá-lo novamente; ENVIAR aqui repete a mesma transação, nunca uma segunda.</translation>
    </message>
    <message>
        <source>%1 %3 in all, of which %2 %3 is still locked by the network: the coins of a payment, its change among them, can be sent 10 blocks after it was mined.</source>
        <translation>%1 %3 no total, dos quais %2 %3 ainda estão bloqueados pela rede: as moedas de um pagamento, incluindo o troco, podem ser enviadas 10 blocos depois de minerado.</translation>
    </message>
    <message>
        <source>%1 %2 sent to this account are not yet in a block: they count once they are.</source>
        <translation>%1 %2 enviados a esta conta ainda não estão em um bloco: contam assim que estiverem.</translation>
    </message>
    <message>
        <source>New swap %1/%2: %3 %1 for %4 %2</source>
        <translation>Novo swap %1/%2: %3 %1 por %4 %2</translation>
    </message>
    <message>
        <source>Its server is on %1, not on %2: nothing is read from that server or sent to it.</source>
        <translation>O servidor dela está em %1, não em %2: nada é lido desse servidor nem enviado a ele.</translation>
    </message>
    <message>
        <source>This account is offline. %1</source>
        <translation>Esta conta está offline. %1</translation>
    </message>
    <message>
        <source>offline: other network</source>
        <translation>offline: outra rede</translation>
    </message>
    <message>
        <source>locked: %1</source>
        <translation>bloqueado: %1</translation>
    </message>
    <message>
        <source>pending: +%1</source>
        <translation>pendente: +%1</translation>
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
        <translation>Disponível:</translation>
    </message>
    <message>
        <source>participate tx fee:</source>
        <translation>taxa da tx de participação:</translation>
    </message>
    <message>
        <source>redeem tx fee:</source>
        <translation>taxa da tx de resgate:</translation>
    </message>
    <message>
        <source>Total fee:</source>
        <translation>Taxa total:</translation>
    </message>
    <message>
        <source>Rate:</source>
        <translation>Cotação:</translation>
    </message>
    <message>
        <source>EXCHANGE NOW</source>
        <translation>TROCAR AGORA</translation>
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
        <translation>Suas ordens anteriores estão listadas abaixo. Deseja restabelecer alguma delas?</translation>
    </message>
    <message>
        <source>REINSTATE</source>
        <translation>RESTABELECER</translation>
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
        <translation>Para ver a frase semente, digite a senha da sua carteira:</translation>
    </message>
    <message>
        <source>SHOW</source>
        <translation>MOSTRAR</translation>
    </message>
    <message>
        <source>COPY TO CLIPBOARD</source>
        <translation>COPIAR PARA A ÁREA DE TRANSFERÊNCIA</translation>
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
        <translation>Valor disponível para envio:</translation>
    </message>
    <message>
        <source>Recipient address:</source>
        <translation>Endereço do destinatário:</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Valor</translation>
    </message>
    <message>
        <source>Equivalent to</source>
        <translation>Equivale a</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Taxa de rede:</translation>
    </message>
    <message>
        <source>CONTINUE</source>
        <translation>CONTINUAR</translation>
    </message>
    <message>
        <source>You are sending:</source>
        <translation>Você está enviando:</translation>
    </message>
    <message>
        <source>To:</source>
        <translation>Para:</translation>
    </message>
    <message>
        <source>Amount :</source>
        <translation>Valor:</translation>
    </message>
    <message>
        <source>Transaction Fee:</source>
        <translation>Taxa da transação:</translation>
    </message>
    <message>
        <source>Total Amount:</source>
        <translation>Valor total:</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Voltar</translation>
    </message>
    <message>
        <source>SEND</source>
        <translation>ENVIAR</translation>
    </message>
    <message>
        <source>GOT IT</source>
        <translation>ENTENDI</translation>
    </message>
</context>
<context>
    <name>SendConfirmationDialog</name>
    <message>
        <source>Are you sure you want to send</source>
        <translation>Tem certeza de que deseja enviar</translation>
    </message>
    <message>
        <source>to:</source>
        <translation>para:</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>Valor:</translation>
    </message>
    <message>
        <source>Transaction fee:</source>
        <translation>Taxa da transação:</translation>
    </message>
    <message>
        <source>Total Amount:</source>
        <translation>Valor total:</translation>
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
        <translation>SALVAR</translation>
    </message>
</context>
<context>
    <name>SettingsKeysPage</name>
    <message>
        <source>***

Your wallet addresses (public keys) are listed below. You may use any of these addresses to receive funds into your wallet.</source>
        <translation>***

Os endereços (chaves públicas) da sua carteira estão listados abaixo. Você pode usar qualquer um deles para receber fundos na sua carteira.</translation>
    </message>
    <message>
        <source>Search ...</source>
        <translation>Pesquisar ...</translation>
    </message>
</context>
<context>
    <name>SettingsPageWidget</name>
    <message>
        <source>GENERAL</source>
        <translation>GERAL</translation>
    </message>
    <message>
        <source>SECURITY</source>
        <translation>SEGURANÇA</translation>
    </message>
    <message>
        <source>MY ADDRESSES</source>
        <translation>MEUS ENDEREÇOS</translation>
    </message>
</context>
<context>
    <name>SettingsSecPage</name>
    <message>
        <source>***

Password keeps your wallet protected via encryption. Attention is needed when changing your password as this action cannot be undone. Always make sure you have a wallet backup written down and safely stored before you continue.</source>
        <translation>***

A senha protege sua carteira por meio de criptografia. Tenha atenção ao alterar sua senha, pois esta ação não pode ser desfeita. Certifique-se sempre de ter um backup da carteira anotado e guardado em local seguro antes de continuar.</translation>
    </message>
    <message>
        <source>PASSWORD:</source>
        <translation>SENHA:</translation>
    </message>
    <message>
        <source>SEED PHRASE:</source>
        <translation>FRASE SEMENTE:</translation>
    </message>
    <message>
        <source>CHANGE</source>
        <translation>ALTERAR</translation>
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
        <translation>Carteira</translation>
    </message>
    <message>
        <source>Quotes</source>
        <translation>Cotações</translation>
    </message>
    <message>
        <source>Search ...</source>
        <translation>Pesquisar ...</translation>
    </message>
</context>
<context>
    <name>SwapContract</name>
    <message>
        <source>%1/%2 cannot be swapped: no swap contract is set (&quot;swap-contracts&quot;/&quot;%3&quot; in blockchain-settings.json)</source>
        <translation>Não é possível fazer swap de %1/%2: nenhum contrato de swap está definido (&quot;swap-contracts&quot;/&quot;%3&quot; em blockchain-settings.json)</translation>
    </message>
</context>
<context>
    <name>SwapLog</name>
    <message>
        <source>Maker</source>
        <translation>Criador</translation>
    </message>
    <message>
        <source>Taker</source>
        <translation>Tomador</translation>
    </message>
    <message>
        <source>fund transaction</source>
        <translation>transação de financiamento</translation>
    </message>
    <message>
        <source>fund create transaction</source>
        <translation>transação de criação do swap</translation>
    </message>
    <message>
        <source>fund ERC20 transaction</source>
        <translation>transação de financiamento ERC20</translation>
    </message>
    <message>
        <source>fund get asset transaction</source>
        <translation>transação de obtenção do ativo</translation>
    </message>
    <message>
        <source>deploy transaction</source>
        <translation>transação de implantação</translation>
    </message>
    <message>
        <source>set ready transaction</source>
        <translation>transação de marcação como pronto</translation>
    </message>
    <message>
        <source>redeem transaction</source>
        <translation>transação de resgate</translation>
    </message>
    <message>
        <source>refund transaction</source>
        <translation>transação de reembolso</translation>
    </message>
    <message>
        <source>cancel transaction</source>
        <translation>transação de cancelamento</translation>
    </message>
    <message>
        <source>punish transaction</source>
        <translation>transação de penalização</translation>
    </message>
    <message>
        <source>Start swap</source>
        <translation>Swap iniciado</translation>
    </message>
    <message>
        <source>Finished</source>
        <translation>Concluído</translation>
    </message>
    <message>
        <source>Swap created, id: %1</source>
        <translation>Swap criado, id: %1</translation>
    </message>
    <message>
        <source>Your are %1</source>
        <translation>Seu papel: %1</translation>
    </message>
    <message>
        <source>UTC time checking</source>
        <translation>Verificação do horário UTC</translation>
    </message>
    <message>
        <source>UTC time checking successfully passed</source>
        <translation>Verificação do horário UTC aprovada</translation>
    </message>
    <message>
        <source>UTC time checking failed. The time difference is too big.</source>
        <translation>A verificação do horário UTC falhou. A diferença de horário é grande demais.</translation>
    </message>
    <message>
        <source>UTC time checking timed out</source>
        <translation>A verificação do horário UTC expirou</translation>
    </message>
    <message>
        <source>Invalid data</source>
        <translation>Dados inválidos</translation>
    </message>
    <message>
        <source>Communication data set successfully</source>
        <translation>Dados de comunicação definidos com sucesso</translation>
    </message>
    <message>
        <source>Failed to setup communication data</source>
        <translation>Falha ao definir os dados de comunicação</translation>
    </message>
    <message>
        <source>Failed to check balance: %1</source>
        <translation>Falha ao verificar o saldo: %1</translation>
    </message>
    <message>
        <source>%1 has insufficient funds to complete the swap</source>
        <translation>%1 não tem fundos suficientes para concluir o swap</translation>
    </message>
    <message>
        <source>An error has occurred in the protocol, swap will continue in error mode</source>
        <translation>Ocorreu um erro no protocolo; o swap continuará em modo de erro</translation>
    </message>
    <message>
        <source>Counterparty&apos;s %1 message refused: %2</source>
        <translation>Mensagem %1 da contraparte recusada: %2</translation>
    </message>
    <message>
        <source>Funds blocking time has expired</source>
        <translation>O prazo de bloqueio dos fundos expirou</translation>
    </message>
    <message>
        <source>Funding is named by another swap</source>
        <translation>O financiamento é indicado por outro swap</translation>
    </message>
    <message>
        <source>Locktime of funding expired</source>
        <translation>O tempo de bloqueio do financiamento expirou</translation>
    </message>
    <message>
        <source>Waiting for cancellation</source>
        <translation>Aguardando o cancelamento</translation>
    </message>
    <message>
        <source>Secret exchange completed</source>
        <translation>Troca de segredos concluída</translation>
    </message>
    <message>
        <source>Failed to verify adaptor signature of the redeem transaction</source>
        <translation>Falha ao verificar a assinatura adaptadora da transação de resgate</translation>
    </message>
    <message>
        <source>The secret taken from the contract does not spend the shared Monero wallet</source>
        <translation>O segredo obtido do contrato não gasta a carteira Monero compartilhada</translation>
    </message>
    <message>
        <source>The fund transaction was never published</source>
        <translation>A transação de financiamento nunca foi publicada</translation>
    </message>
    <message>
        <source>The swap failed before its fund transaction was sent</source>
        <translation>O swap falhou antes de sua transação de financiamento ser enviada</translation>
    </message>
    <message>
        <source>No funding transaction can be mined any more</source>
        <translation>Nenhuma transação de financiamento pode mais ser minerada</translation>
    </message>
    <message>
        <source>Funding transaction can no longer be mined, txid: %1</source>
        <translation>A transação de financiamento não pode mais ser minerada, txid: %1</translation>
    </message>
    <message>
        <source>Funding transaction mined after all, txid: %1</source>
        <translation>A transação de financiamento foi minerada afinal, txid: %1</translation>
    </message>
    <message>
        <source>Transaction mined after all, txid: %1</source>
        <translation>A transação foi minerada afinal, txid: %1</translation>
    </message>
    <message>
        <source>Failed to send punish transaction (inputs missing or spent)</source>
        <translation>Falha ao enviar a transação de penalização (entradas ausentes ou gastas)</translation>
    </message>
    <message>
        <source>Failed to send refund transaction (inputs missing or spent)</source>
        <translation>Falha ao enviar a transação de reembolso (entradas ausentes ou gastas)</translation>
    </message>
    <message>
        <source>Deploy transaction failed</source>
        <translation>A transação de implantação falhou</translation>
    </message>
    <message>
        <source>Fund transaction failed</source>
        <translation>A transação de financiamento falhou</translation>
    </message>
    <message>
        <source>Redeem transaction failed</source>
        <translation>A transação de resgate falhou</translation>
    </message>
    <message>
        <source>Refund transaction failed</source>
        <translation>A transação de reembolso falhou</translation>
    </message>
    <message>
        <source>The blockchain was automatically scanned for the presence of a redeem transaction.</source>
        <translation>A blockchain foi examinada automaticamente em busca de uma transação de resgate.</translation>
    </message>
    <message>
        <source>The blockchain was automatically scanned for the presence of a refund transaction.</source>
        <translation>A blockchain foi examinada automaticamente em busca de uma transação de reembolso.</translation>
    </message>
    <message>
        <source>Error while funding</source>
        <translation>Erro durante o financiamento</translation>
    </message>
    <message>
        <source>Error while redeeming</source>
        <translation>Erro durante o resgate</translation>
    </message>
    <message>
        <source>Error while refunding</source>
        <translation>Erro durante o reembolso</translation>
    </message>
    <message>
        <source>%1 funding completed</source>
        <translation>%1: financiamento concluído</translation>
    </message>
    <message>
        <source>%1 set ready completed</source>
        <translation>%1: marcação como pronto concluída</translation>
    </message>
    <message>
        <source>%1 redeeming completed</source>
        <translation>%1: resgate concluído</translation>
    </message>
    <message>
        <source>%1 refunding completed</source>
        <translation>%1: reembolso concluído</translation>
    </message>
    <message>
        <source>%1 canceling completed</source>
        <translation>%1: cancelamento concluído</translation>
    </message>
    <message>
        <source>%1 funding error</source>
        <translation>%1: erro de financiamento</translation>
    </message>
    <message>
        <source>%1 set ready error</source>
        <translation>%1: erro ao marcar como pronto</translation>
    </message>
    <message>
        <source>%1 redeeming error</source>
        <translation>%1: erro de resgate</translation>
    </message>
    <message>
        <source>%1 refunding error</source>
        <translation>%1: erro de reembolso</translation>
    </message>
    <message>
        <source>%1 redeem error</source>
        <translation>%1: erro de resgate</translation>
    </message>
    <message>
        <source>%1 refund error</source>
        <translation>%1: erro de reembolso</translation>
    </message>
    <message>
        <source>%1 sent his secret</source>
        <translation>%1 enviou seu segredo</translation>
    </message>
    <message>
        <source>%1 received secret</source>
        <translation>%1 recebeu o segredo</translation>
    </message>
    <message>
        <source>%1 verified secret</source>
        <translation>%1 verificou o segredo</translation>
    </message>
    <message>
        <source>%1 not verified secret</source>
        <translation>%1 não verificou o segredo</translation>
    </message>
    <message>
        <source>%1 extracted secrets successfully</source>
        <translation>%1 extraiu os segredos com sucesso</translation>
    </message>
    <message>
        <source>%1 extracted keys successfully</source>
        <translation>%1 extraiu as chaves com sucesso</translation>
    </message>
    <message>
        <source>%1 did not complete the refund on time</source>
        <translation>%1 não concluiu o reembolso a tempo</translation>
    </message>
    <message>
        <source>%1 contract is already spent</source>
        <translation>%1: o contrato já foi gasto</translation>
    </message>
    <message>
        <source>%1 fund transaction has another lock time than agreed</source>
        <translation>%1: a transação de financiamento tem outro tempo de bloqueio que o combinado</translation>
    </message>
    <message>
        <source>%1 redeem transaction not sent: too little of the first lock is left for it to be mined ahead of the cancel</source>
        <translation>%1: transação de resgate não enviada: resta muito pouco do primeiro bloqueio para ela ser minerada antes do cancelamento</translation>
    </message>
    <message>
        <source>%1 redeem transaction not mined before the first lock passed: canceling</source>
        <translation>%1: a transação de resgate não foi minerada antes do fim do primeiro bloqueio: cancelando</translation>
    </message>
    <message>
        <source>%1 redeem transaction mined ahead of the cancel, txid: %2</source>
        <translation>%1: a transação de resgate foi minerada antes do cancelamento, txid: %2</translation>
    </message>
    <message>
        <source>%1 redeem transaction not sent: %2</source>
        <translation>%1: transação de resgate não enviada: %2</translation>
    </message>
    <message>
        <source>%1 %2 dropped: its input was spent by another transaction</source>
        <translation>%1: %2 descartada: sua entrada foi gasta por outra transação</translation>
    </message>
    <message>
        <source>%1 %2 broadcast, txid: %3</source>
        <translation>%1: %2 transmitida, txid: %3</translation>
    </message>
    <message>
        <source>%1 %2 confirmed, confirmations count: %3</source>
        <translation>%1: %2 confirmada, número de confirmações: %3</translation>
    </message>
    <message>
        <source>%1 %2 verified</source>
        <translation>%1: %2 verificada</translation>
    </message>
    <message>
        <source>%1 %2 not verified</source>
        <translation>%1: %2 não verificada</translation>
    </message>
    <message>
        <source>%1 %2 failed</source>
        <translation>%1: %2 falhou</translation>
    </message>
    <message>
        <source>contract address</source>
        <translation>endereço do contrato</translation>
    </message>
    <message>
        <source>contract swap id</source>
        <translation>id do swap no contrato</translation>
    </message>
    <message>
        <source>Redeem transaction moved nothing: the contract still holds its value, txid: %1</source>
        <translation>A transação de resgate não moveu nada: o contrato ainda mantém seu valor, txid: %1</translation>
    </message>
    <message>
        <source>Redeem transaction moved nothing: the contract had already paid out, txid: %1</source>
        <translation>A transação de resgate não moveu nada: o contrato já havia pago, txid: %1</translation>
    </message>
    <message>
        <source>Refund transaction moved nothing: the contract still holds its value, txid: %1</source>
        <translation>A transação de reembolso não moveu nada: o contrato ainda mantém seu valor, txid: %1</translation>
    </message>
    <message>
        <source>Refund transaction moved nothing: the contract had already paid out, txid: %1</source>
        <translation>A transação de reembolso não moveu nada: o contrato já havia pago, txid: %1</translation>
    </message>
    <message>
        <source>The %1 was replaced with one paying a higher fee, txid: %2</source>
        <translation>A %1 foi substituída por outra que paga uma taxa maior, txid: %2</translation>
    </message>
    <message>
        <source>The %1 waits unconfirmed: a child paying a higher fee was sent, txid: %2</source>
        <translation>A %1 aguarda sem confirmação: foi enviada uma transação filha que paga uma taxa maior, txid: %2</translation>
    </message>
    <message>
        <source>Fee held at the cap of %1 sat, below the %2 sat the chain asks: the %3 may wait</source>
        <translation>Taxa mantida no teto de %1 sat, abaixo dos %2 sat que a cadeia pede: a %3 pode demorar</translation>
    </message>
    <message>
        <source>Nonce gap before the %1 at nonce %2 filled at nonce %3, txid: %4</source>
        <translation>Lacuna de nonce antes da %1 no nonce %2 preenchida no nonce %3, txid: %4</translation>
    </message>
    <message>
        <source>This version cannot run the step &quot;%1&quot; of a Monero swap; nothing was locked</source>
        <translation>Esta versão não pode executar a etapa &quot;%1&quot; de um swap de Monero; nada foi bloqueado</translation>
    </message>
    <message>
        <source>Counterparty&apos;s lock is already spent: nothing was locked against it</source>
        <translation>O bloqueio da contraparte já foi gasto: nada foi bloqueado contra ele</translation>
    </message>
    <message>
        <source>The swap setup timed out before anything was locked</source>
        <translation>A preparação do swap expirou antes de qualquer bloqueio</translation>
    </message>
    <message>
        <source>Counterparty&apos;s %1 message has no known status</source>
        <translation>A mensagem %1 da contraparte não tem um estado conhecido</translation>
    </message>
    <message>
        <source>Swap ended before anything was locked: %1</source>
        <translation>Swap encerrado antes de qualquer bloqueio: %1</translation>
    </message>
    <message>
        <source>Counterparty&apos;s %1 message refused: its data is not readable</source>
        <translation>Mensagem %1 da contraparte recusada: seus dados não são legíveis</translation>
    </message>
    <message>
        <source>%1 deploy and fund transactions verified</source>
        <translation>%1: transações de implantação e financiamento verificadas</translation>
    </message>
    <message>
        <source>%1 deploy and fund transactions not verified</source>
        <translation>%1: transações de implantação e financiamento não verificadas</translation>
    </message>
    <message>
        <source>%1 punishing completed</source>
        <translation>%1: penalização concluída</translation>
    </message>
    <message>
        <source>Locktime check failed</source>
        <translation>A verificação do tempo de bloqueio falhou</translation>
    </message>
    <message>
        <source>Relative locktime check failed</source>
        <translation>A verificação do tempo de bloqueio relativo falhou</translation>
    </message>
    <message>
        <source>Secret hash check failed</source>
        <translation>A verificação do hash do segredo falhou</translation>
    </message>
    <message>
        <source>Identity check failed</source>
        <translation>A verificação de identidade falhou</translation>
    </message>
    <message>
        <source>Invalid DLEQ proof</source>
        <translation>Prova DLEQ inválida</translation>
    </message>
    <message>
        <source>Secret hash is used by another swap</source>
        <translation>O hash do segredo é usado por outro swap</translation>
    </message>
    <message>
        <source>Swap refused before anything was locked, a fee is out of bounds: %1</source>
        <translation>Swap recusado antes de qualquer bloqueio, uma taxa está fora dos limites: %1</translation>
    </message>
    <message>
        <source>Invalid outputs of the fund transaction</source>
        <translation>Saídas inválidas da transação de financiamento</translation>
    </message>
    <message>
        <source>Invalid cancel transaction</source>
        <translation>Transação de cancelamento inválida</translation>
    </message>
    <message>
        <source>Invalid inputs of the cancel transaction</source>
        <translation>Entradas inválidas da transação de cancelamento</translation>
    </message>
    <message>
        <source>Invalid outputs of the cancel transaction</source>
        <translation>Saídas inválidas da transação de cancelamento</translation>
    </message>
    <message>
        <source>Invalid amount of the cancel transaction</source>
        <translation>Valor inválido da transação de cancelamento</translation>
    </message>
    <message>
        <source>Invalid endorsement of the cancel transaction</source>
        <translation>Endosso inválido da transação de cancelamento</translation>
    </message>
    <message>
        <source>Invalid signature of the cancel transaction</source>
        <translation>Assinatura inválida da transação de cancelamento</translation>
    </message>
    <message>
        <source>Invalid refund transaction</source>
        <translation>Transação de reembolso inválida</translation>
    </message>
    <message>
        <source>Invalid inputs of the refund transaction</source>
        <translation>Entradas inválidas da transação de reembolso</translation>
    </message>
    <message>
        <source>Invalid amount of the refund transaction</source>
        <translation>Valor inválido da transação de reembolso</translation>
    </message>
    <message>
        <source>Failed to sign cancel transaction</source>
        <translation>Falha ao assinar a transação de cancelamento</translation>
    </message>
    <message>
        <source>Failed to verify adaptor signature of the refund transaction</source>
        <translation>Falha ao verificar a assinatura adaptadora da transação de reembolso</translation>
    </message>
    <message>
        <source>Fund create transaction failed</source>
        <translation>A transação de criação do swap falhou</translation>
    </message>
    <message>
        <source>Fund ERC20 transaction failed</source>
        <translation>A transação de financiamento ERC20 falhou</translation>
    </message>
    <message>
        <source>Fund get asset transaction failed</source>
        <translation>A transação de obtenção do ativo falhou</translation>
    </message>
    <message>
        <source>Set ready transaction failed</source>
        <translation>A transação de marcação como pronto falhou</translation>
    </message>
    <message>
        <source>The blockchain was automatically scanned for the presence of a set ready transaction.</source>
        <translation>A blockchain foi examinada automaticamente em busca de uma transação de marcação como pronto.</translation>
    </message>
    <message>
        <source>Error while the secret exchange</source>
        <translation>Erro durante a troca de segredos</translation>
    </message>
    <message>
        <source>%1 contract is no longer on the chain: a reorganisation took its funding back, and no redeem of it can be mined</source>
        <translation>O contrato %1 não está mais na cadeia: uma reorganização desfez o seu financiamento, e nenhum resgate dele pode ser minerado</translation>
    </message>
    <message>
        <source>%1 lock is no longer on the chain: a reorganisation took it back and spent its inputs elsewhere, and nothing of this swap can be redeemed, cancelled or refunded from it</source>
        <translation>O bloqueio %1 não está mais na cadeia: uma reorganização o desfez e gastou suas entradas em outro lugar, e nada desta troca pode ser resgatado, cancelado ou reembolsado a partir dele</translation>
    </message>
    <message>
        <source>The block holding transaction %1 changed; its lock now counts from %2</source>
        <translation>O bloco que contém a transação %1 mudou; seu bloqueio agora conta a partir de %2</translation>
    </message>
    <message>
        <source>%1 fund transaction can never be mined: its inputs are no longer on the chain</source>
        <translation>%1: a transação de financiamento nunca poderá entrar em um bloco: suas entradas não estão mais na cadeia</translation>
    </message>
    <message>
        <source>Server %1 did not show transaction %2, which server %3 lists</source>
        <translation>O servidor %1 não mostrou a transação %2, que o servidor %3 lista</translation>
    </message>
</context>
<context>
    <name>SwapProgress</name>
    <message>
        <source>Initialization</source>
        <translation>Inicialização</translation>
    </message>
    <message>
        <source>UTC time checking</source>
        <translation>Verificação do horário UTC</translation>
    </message>
    <message>
        <source>Balance checking</source>
        <translation>Verificação do saldo</translation>
    </message>
    <message>
        <source>Prepare transactions</source>
        <translation>Preparar transações</translation>
    </message>
    <message>
        <source>Started</source>
        <translation>Iniciado</translation>
    </message>
    <message>
        <source>Deploying</source>
        <translation>Implantando</translation>
    </message>
    <message>
        <source>Funding</source>
        <translation>Financiando</translation>
    </message>
    <message>
        <source>Get asset</source>
        <translation>Obter ativo</translation>
    </message>
    <message>
        <source>Transfer ERC20</source>
        <translation>Transferência ERC20</translation>
    </message>
    <message>
        <source>Secret exchange</source>
        <translation>Troca de segredos</translation>
    </message>
    <message>
        <source>Secrets exchange</source>
        <translation>Troca de segredos</translation>
    </message>
    <message>
        <source>Set ready</source>
        <translation>Marcar como pronto</translation>
    </message>
    <message>
        <source>Ready setting</source>
        <translation>Marcando como pronto</translation>
    </message>
    <message>
        <source>Waiting for readiness</source>
        <translation>Aguardando prontidão</translation>
    </message>
    <message>
        <source>Redeeming</source>
        <translation>Resgatando</translation>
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
        <translation>Concluído</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erro</translation>
    </message>
</context>
<context>
    <name>velkor::models::NotificationsTableModel</name>
    <message>
        <source>Error</source>
        <translation>Erro</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Informação</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Aviso</translation>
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
        <translation>Limite</translation>
    </message>
    <message>
        <source>Floating</source>
        <translation>Flutuante</translation>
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
        <translation>De</translation>
    </message>
    <message>
        <source>To</source>
        <translation>Para</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>Preço</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
</context>
<context>
    <name>velkor::models::TransactionsHistoryTableModel</name>
    <message>
        <source>Not mined</source>
        <translation>Não confirmada</translation>
    </message>
    <message>
        <source>Swap contract call</source>
        <translation>Chamada ao contrato de swap</translation>
    </message>
    <message>
        <source>A call of a swap&apos;s contract: it moves no %1, only its network fee is paid.</source>
        <translation>Uma chamada ao contrato de swap: não move %1, apenas a taxa de rede é paga.</translation>
    </message>
</context>
</TS>
