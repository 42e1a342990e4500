// Makes certificates for 127.0.0.1, and home folders whose engine knows them.
'use strict';

const { execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const { scratch } = require('./harness');

const run = (cwd, command, words, ...rest) =>
  execFileSync(command, [...words.split(' '), ...rest], { cwd, stdio: 'pipe' });

// Answers { key, cert } in PEM form. Without an issuer it is self-signed.
function makeCertificate(name, { issuer, isAuthority = false } = {}) {
  const folder = scratch();
  for (const part of issuer ? ['key', 'cert'] : []) {
    fs.writeFileSync(path.join(folder, `issuer.${part}`), issuer[part]);
  }
  run(
    folder,
    'openssl',
    'req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -days 2 -keyout key -out cert ' +
      `-addext subjectAltName=IP:127.0.0.1 -addext basicConstraints=critical,CA:${isAuthority}` +
      (issuer ? ' -CA issuer.cert -CAkey issuer.key' : ''),
    '-subj',
    `/CN=${name}`,
  );
  const read = (file) => fs.readFileSync(path.join(folder, file), 'utf8');
  return { key: read('key'), cert: read('cert') };
}

// A home folder that trusts `authority` and holds the client certificates `identities`.
function makeHome(authority, identities = []) {
  const home = scratch();
  fs.mkdirSync(path.join(home, '.pki/nssdb'), { recursive: true });
  fs.writeFileSync(path.join(home, 'authority'), authority.cert);
  run(home, 'certutil', '-d sql:.pki/nssdb -N --empty-password');
  run(home, 'certutil', '-d sql:.pki/nssdb -A -n authority -t C,, -i authority');
  for (const { key, cert } of identities) {
    fs.writeFileSync(path.join(home, 'identity'), key + cert);
    run(home, 'openssl', 'pkcs12 -export -in identity -out bundle -passout pass:test');
    run(home, 'pk12util', '-d sql:.pki/nssdb -i bundle -W test');
  }
  return home;
}

module.exports = { makeCertificate, makeHome };
