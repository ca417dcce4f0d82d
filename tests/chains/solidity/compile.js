// Compiles TestContracts.sol with solc for the EVM of the local dev chain and prints
// {"<contract>": {"abi": [...], "bytecode": "0x..."}} to standard output. Test-only.
const fs = require('fs');
const path = require('path');
const solc = require('solc');

const source = fs.readFileSync(path.join(__dirname, 'TestContracts.sol'), 'utf8');
const input = {
  language: 'Solidity',
  sources: {'TestContracts.sol': {content: source}},
  settings: {
    evmVersion: 'cancun',
    optimizer: {enabled: true, runs: 200},
    outputSelection: {'*': {'*': ['abi', 'evm.bytecode.object']}},
  },
};
const output = JSON.parse(solc.compile(JSON.stringify(input)));
const errors = (output.errors || []).filter((e) => e.severity === 'error');
if (errors.length > 0) {
  for (const e of errors) console.error(e.formattedMessage);
  process.exit(1);
}
const contracts = {};
for (const [name, contract] of Object.entries(output.contracts['TestContracts.sol'])) {
  contracts[name] = {abi: contract.abi, bytecode: '0x' + contract.evm.bytecode.object};
}
process.stdout.write(JSON.stringify(contracts));
