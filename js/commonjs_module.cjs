// Writes the CommonJS form of the package's ES module, for require(): the same script with each `export`
// keyword taken off its declaration and the names exported set on module.exports instead, so that both forms
// come from the one emscripten build and cannot differ in anything else.
//
//   node commonjs_module.cjs <index.js> <index.cjs>
"use strict";
const fs = require("node:fs");
const acorn = require("acorn");

const [modulePath, commonjsPath] = process.argv.slice(2);
const source = fs.readFileSync(modulePath, "utf8");
const program = acorn.parse(source, { ecmaVersion: "latest", sourceType: "module" });

function declaredNames(declaration) {
  if (declaration.type === "VariableDeclaration") {
    return declaration.declarations.map((declarator) => {
      if (declarator.id.type !== "Identifier") throw new Error(`${modulePath}: an export that destructures`);
      return declarator.id.name;
    });
  }
  return [declaration.id.name];
}

const names = [];
const cuts = [];
for (const node of program.body) {
  if (node.type === "ImportDeclaration" || node.type === "ExportAllDeclaration" || node.type === "ExportDefaultDeclaration")
    throw new Error(`${modulePath}: a CommonJS module cannot hold the ${node.type} at ${node.start}`);
  if (node.type !== "ExportNamedDeclaration") continue;
  if (node.declaration === null) throw new Error(`${modulePath}: an export list at ${node.start}; export declarations`);
  names.push(...declaredNames(node.declaration));
  cuts.push([node.start, node.declaration.start]);
}
if (names.length === 0) throw new Error(`${modulePath} exports nothing`);

let script = '"use strict";\n';
let at = 0;
for (const [start, end] of cuts) {
  script += source.slice(at, start);
  at = end;
}
script += source.slice(at);
script += `\nmodule.exports = { ${names.join(", ")} };\n`;
fs.writeFileSync(commonjsPath, script);
