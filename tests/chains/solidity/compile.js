// Compiles every .sol file of this folder with solc for the EVM of the local dev chain and prints
// {"<contract>": {"abi": [...], "bytecode": "0x..."}} to standard output. Test-only.
const fs = require('fs');
const path = require('path');
const solc = require('solc');

const sources = {};
for (const file of fs.readdirSync(__dirname).filter((f) => f.endsWith('.sol')).sort()) {
  sources[file] = {content: fs.readFileSync(path.join(__dirname, file), 'utf8')};
}
const input = {
  language: 'Solidity',
  sources,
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
for (const file of Object.keys(sources)) {
  for (const [name, contract] of Object.entries(output.contracts[file])) {
    contracts[name] = {abi: contract.abi, bytecode: '0x' + contract.evm.bytecode.object};
  }
}
process.stdout.write(JSON.stringify(contracts));
