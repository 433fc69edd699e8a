# A message received by smtpserver.py read back with Python's email package, as JSON: its
# headers (decoded), the text of its plain-text part and, for each attachment, its file
# name, type and MD5.
import hashlib
import json
import sys
from email import message_from_bytes, policy

with open(sys.argv[1], 'rb') as f:
    msg = message_from_bytes(f.read(), policy=policy.default)
out = {'headers': {k: str(v) for k, v in msg.items()}, 'body': None, 'attachments': [],
       'defects': len(msg.defects)}
for part in msg.walk():
    if part.is_multipart():
        continue
    if part.get_content_disposition() == 'attachment':
        data = part.get_payload(decode=True)
        out['attachments'].append({'filename': part.get_filename(), 'type': part.get_content_type(),
                                   'md5': hashlib.md5(data).hexdigest()})
    elif part.get_content_type() == 'text/plain' and out['body'] is None:
        out['body'] = part.get_payload(decode=True).decode(part.get_content_charset() or 'utf-8')
        out['charset'] = part.get_content_charset()
        out['encoding'] = part.get('Content-Transfer-Encoding')
json.dump(out, sys.stdout, ensure_ascii=False)
